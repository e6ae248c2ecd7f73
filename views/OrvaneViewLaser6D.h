#pragma once

#include "document/DocumentView.h"
#include "framework/qt/FrameClient.h"
#include "framework/qt/QtMessageSink.h"
#include "views/Laser6DPresenter.h"

#include <QFont>
#include <QTimer>
#include <QWidget>

#include <array>

class CAlignWiz6d;
class CColorStatic;
class CEquipmentMgr;
class COrvaneDoc;
class CSensorCtrl;
class CWndCmmComm;

// The 6-D laser monitor (view command 32770), the program's start-up view: eight gauges for the
// distance, the two straightnesses, the three angles and the two level sensors, the environment,
// and an information area with the laser's system information and status, the level sensors, the
// 6-D alignment wizard or the CMM communication log.
class COrvaneViewLaser6D : public QWidget,
                           public fw::qt::FrameClient,
                           public CDocumentView,
                           public CLaser6DDisplay {
public:
    COrvaneViewLaser6D(COrvaneDoc& document, CEquipmentMgr* equipment, fw::MessageSink* frame,
                       QWidget* parent = nullptr);
    ~COrvaneViewLaser6D() override;

    intptr_t OnFrameMessage(const fw::Message& message) override;
    std::vector<fw::qt::FrameSubscription> FrameMessages() const override;
    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;
    void OnUpdate(CDocumentView* sender, int hint) override;

    CLaser6DPresenter& Presenter() { return m_presenter; }
    CSensorCtrl* GaugeCtrl(int gauge) const { return m_gauges[size_t(gauge)]; }
    CAlignWiz6d* Wizard() const { return m_wizard; }
    CWndCmmComm* CommWindow() const { return m_comm; }
    CColorStatic* EnvironmentField(int field) const { return m_envValues[size_t(field)]; }
    QString StatusText() const;
    QString InfoLabel() const;
    int TimerInterval(int timer) const;

    // CLaser6DDisplay
    void SetupGauge(int gauge, const Gauge& setup) override;
    void SetGaugeTitle(int gauge, const std::string& title, const std::string& unit) override;
    void SetIntensity(int gauge, int percent) override;
    void SetReading(int gauge, double value, bool valid) override;
    void SetErrorText(int gauge, const std::string& text) override;
    void SetEnvironment(const std::array<std::string, 6>& texts) override;
    void SetStatusText(const std::string& text) override;
    void InfoAreaChanged() override;
    void UpdateCommLog() override;
    void SetMonitorTarget(int axis, int micrometres) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void ShowSystemInfo();

    COrvaneDoc& m_document;
    CEquipmentMgr* m_equipment;
    fw::MessageSink* m_frame;
    CLaser6DPresenter m_presenter;
    fw::qt::QtMessageSink m_wizardSink;

    QFont m_largeFont;
    QFont m_smallFont;
    std::array<CSensorCtrl*, CLaser6DPresenter::kGaugeCount> m_gauges{};
    CColorStatic* m_infoPanel = nullptr;
    std::array<CColorStatic*, 4> m_info{}; // "System Info:", its text, "System Status:", its text
    CColorStatic* m_envPanel = nullptr;
    std::array<CColorStatic*, 6> m_envLabels{};
    std::array<CColorStatic*, 6> m_envValues{};
    CAlignWiz6d* m_wizard = nullptr;
    CWndCmmComm* m_comm = nullptr;
    std::array<QTimer, 2> m_timers;
};
