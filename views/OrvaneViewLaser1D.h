#pragma once

#include "framework/qt/QtMessageSink.h"
#include "views/Laser1DPresenter.h"
#include "views/LaserMonitorView.h"

#include <array>
#include <functional>

class CAlignWiz1d;
class CDataPage1dKeys;
class QGroupBox;
class QRadioButton;

// The 1-D laser monitor (view command 32771): the live reading of the 1-D laser, or of the level
// during a roll alignment, with the laser's environment, the buttons that set the laser's modes,
// and below them the system information, the 1-D alignment wizard or the CMM communication log.
class COrvaneViewLaser1D : public CLaserMonitorView, public CLaser1DDisplay {
public:
    static constexpr int kGaugeId = 135;

    struct Links {
        fw::MessageSink* frame = nullptr;                    // where the alignment's end goes on to
        std::function<CDataPage1dKeys*()> dataPage;          // the open 1-D wizard's data page
        std::function<void(const std::string&)> statusPane3; // the main window's laser pane
    };

    COrvaneViewLaser1D(COrvaneDoc& document, CEquipmentMgr* equipment, Links links,
                       QWidget* parent = nullptr);
    ~COrvaneViewLaser1D() override;

    intptr_t OnFrameMessage(const fw::Message& message) override;
    std::vector<fw::qt::FrameSubscription> FrameMessages() const override;
    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

    CLaser1DPresenter& Presenter() { return m_presenter; }
    CSensorCtrl* Gauge() const { return m_gauge; }
    CAlignWiz1d* Wizard() const { return m_wizard; }
    QRadioButton* Radio(CLaser1DPresenter::Button b) const { return m_radios[size_t(b)]; }
    QGroupBox* Group(CLaser1DPresenter::Group g) const { return m_groups[size_t(g)]; }

    // CLaser1DDisplay
    void SetEnvironment(const std::array<std::string, 5>& texts) override;
    void SetEnvironmentTitle(const std::string& title) override;
    void SetIntensity(int percent) override;
    void SetReading(double value, bool valid) override;
    void SetErrorText(const std::string& text) override;
    void SetStatusText(const std::string& text) override;
    void SetupGauge(const CLaser1DDisplay::Gauge& gauge) override;
    void ButtonsChanged() override;
    void InfoAreaChanged() override;
    void UpdateCommLog() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void OnAlignWizStart(const fw::Message& message);
    void OnAlignWizFinish(const fw::Message& message);
    void OnAlignWizAbort(const fw::Message& message);
    void OnJogKey(uint32_t id);
    CDataPage1dKeys* DataPage() const;

    Links m_links;
    CLaser1DPresenter m_presenter;
    fw::qt::QtMessageSink m_wizardSink;

    CSensorCtrl* m_gauge = nullptr;
    std::array<QGroupBox*, CLaser1DPresenter::kGroupCount> m_groups{};
    std::array<QRadioButton*, CLaser1DPresenter::kButtonCount> m_radios{};
    CAlignWiz1d* m_wizard = nullptr;
};
