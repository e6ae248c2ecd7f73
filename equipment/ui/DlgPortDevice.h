#pragma once

#include <QDialog>

class QListWidget;

// Lets the operator choose which serial device of this machine a port "COMn" stands for; the
// equipment settings keep the port number, the choice goes to the settings section "Ports".
class CDlgPortDevice : public QDialog {
public:
    explicit CDlgPortDevice(unsigned port, QWidget* parent = nullptr);

private:
    void OnOk();

    unsigned m_port;
    QListWidget* m_list;
};
