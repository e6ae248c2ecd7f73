#pragma once

#include "equipment/ui/StrIndRecorder.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class CAmpTnk1025;
class CLaser1D;
class CNumEdit;
class CPortComboBox;
class CSensorCtrl;
class QPushButton;
class QTimer;
class QTreeWidget;

// "Straightness Indicator vs. Laser": the probe amplifier on a serial port and the 1-D laser (if
// there is one) shown on two gauges every 500 ms; Record takes the mean of N readings of both as a
// row, and the rows are saved as a ".dat" text file. The dialog owns the amplifier and lets it go
// when it closes. Controls carry object names ("port", "connect", "count", "record", "rows", ...)
// for the tests.
class CDlgMetroIndVsLaser : public QDialog {
public:
    static constexpr int kReadMs = 500;
    static constexpr unsigned kDefaultCount = 5;

    // laser: the equipment manager's 1-D laser, or null.
    explicit CDlgMetroIndVsLaser(CLaser1D* laser, QWidget* parent = nullptr);
    ~CDlgMetroIndVsLaser() override;

    // Where Save writes; by default a file dialog (empty after Cancel).
    void SetSaveChooser(std::function<std::string()> choose) { m_chooseSave = std::move(choose); }
    const CStrIndRecorder& Recorder() const { return m_recorder; }
    bool IsConnected() const { return m_connected; }

    // The buttons' actions (also reached through the buttons).
    void OnConnect();
    void OnTimer();
    void OnRecord();
    void OnSave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void ShowRows();
    void UpdateButtons();
    void ShowDisconnected();
    std::string ChooseSaveFile();

    std::unique_ptr<CAmpTnk1025> m_amplifier;
    CLaser1D* m_laser;
    CStrIndRecorder m_recorder;
    bool m_connected = false;
    std::function<std::string()> m_chooseSave;
    CSensorCtrl* m_indicatorGauge = nullptr;
    CSensorCtrl* m_laserGauge = nullptr;
    CPortComboBox* m_port = nullptr;
    QPushButton* m_connect = nullptr;
    CNumEdit* m_count = nullptr;
    QTreeWidget* m_rows = nullptr;
    QPushButton* m_deleteLine = nullptr;
    QPushButton* m_record = nullptr;
    QPushButton* m_deleteAll = nullptr;
    QPushButton* m_save = nullptr;
    QTimer* m_timer = nullptr;
};
