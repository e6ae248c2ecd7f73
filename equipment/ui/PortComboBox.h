#pragma once

#include <QComboBox>

#include <functional>

class CEquipmentMgr;

// The Equipment Manager's port box: an editable box whose list is filled afresh each time it
// drops down, showing each port beside the device it stands for.
class CPortComboBox : public QComboBox {
public:
    explicit CPortComboBox(QWidget* parent = nullptr);
    // Called just before the list opens, to refill it.
    std::function<void()> onDropDown;
    // Adds a port row: the port name (what the box takes) and its device.
    void AddPort(const QString& port, const QString& device);
    void ClearPorts();
    // Refills the list with COM1 to COM10 where the manager finds the port free.
    void FillFreePorts(const CEquipmentMgr* mgr);
    static constexpr unsigned kLastPort = 10;
    void showPopup() override;
};
