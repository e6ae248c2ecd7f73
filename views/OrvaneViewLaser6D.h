#pragma once

#include "framework/qt/QtMessageSink.h"
#include "views/Laser6DPresenter.h"
#include "views/LaserMonitorView.h"

#include <array>

class CAlignWiz6d;

// The 6-D laser monitor (view command 32770), the program's start-up view: eight gauges for the
// distance, the two straightnesses, the three angles and the two level sensors, the environment,
// and an information area with the laser's system information and status, the level sensors, the
// 6-D alignment wizard or the CMM communication log.
class COrvaneViewLaser6D : public CLaserMonitorView, public CLaser6DDisplay {
public:
    COrvaneViewLaser6D(COrvaneDoc& document, CEquipmentMgr* equipment, fw::MessageSink* frame,
                       QWidget* parent = nullptr);
    ~COrvaneViewLaser6D() override;

    intptr_t OnFrameMessage(const fw::Message& message) override;
    std::vector<fw::qt::FrameSubscription> FrameMessages() const override;
    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;
    // An action of the alignment wizard (its moves and their settling) is running.
    bool MovesTheMachine() const override;

    CLaser6DPresenter& Presenter() { return m_presenter; }
    // The gauge, with the others made now when they have not been yet.
    CSensorCtrl* GaugeCtrl(int gauge);
    // Made when first needed: the program starts on this view, and the wizard shows only when an
    // alignment runs.
    CAlignWiz6d* Wizard();
    QString InfoLabel() const;

    // CLaser6DDisplay
    void SetupGauge(int gauge, const Gauge& setup) override;
    void SetGaugeTitle(int gauge, const std::string& title, const std::string& unit) override;
    void SetIntensity(int gauge, int percent) override;
    void SetReading(int gauge, double value, bool valid) override;
    void SetErrorText(int gauge, const std::string& text) override;
    void SetEnvironment(const std::array<std::string, 6>& texts) override;
    void SetEnvironmentTitle(const std::string& title) override;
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
    // The gauges come with the view, or, when the view is shown in a window not yet painted (the
    // program's start), after that window's first picture: their fonts would hold it up.
    void CreateGauges();
    void PlaceGauges(const QSize& size);
    // The level gauges belong to the level area, the others always show.
    void ShowGauges();
    void ShowSystemInfo();

    fw::MessageSink* m_frame;
    CLaser6DPresenter m_presenter;
    fw::qt::QtMessageSink m_wizardSink;

    std::array<CSensorCtrl*, CLaser6DPresenter::kGaugeCount> m_gauges{};
    CAlignWiz6d* m_wizard = nullptr;
    bool m_gaugesAwaited = false;
};
