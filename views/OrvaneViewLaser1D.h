#pragma once

#include "document/DocumentView.h"
#include "framework/qt/FrameClient.h"
#include "framework/qt/QtMessageSink.h"
#include "views/Laser1DPresenter.h"

#include <QFont>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class CAlignWiz1d;
class CColorStatic;
class CDataPage1dKeys;
class CEquipmentMgr;
class COrvaneDoc;
class CSensorCtrl;
class CWndCmmComm;
class QGroupBox;
class QRadioButton;

// The 1-D laser monitor (view command 32771): the live reading of the 1-D laser, or of the level
// during a roll alignment, with the laser's environment, the buttons that set the laser's modes,
// and below them the system information, the 1-D alignment wizard or the CMM communication log.
class COrvaneViewLaser1D : public QWidget,
                           public fw::qt::FrameClient,
                           public CDocumentView,
                           public CLaser1DDisplay {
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
    void OnUpdate(CDocumentView* sender, int hint) override;

    CLaser1DPresenter& Presenter() { return m_presenter; }
    CSensorCtrl* Gauge() const { return m_gauge; }
    CAlignWiz1d* Wizard() const { return m_wizard; }
    CWndCmmComm* CommWindow() const { return m_comm; }
    QRadioButton* Radio(CLaser1DPresenter::Button b) const { return m_radios[size_t(b)]; }
    QGroupBox* Group(CLaser1DPresenter::Group g) const { return m_groups[size_t(g)]; }
    CColorStatic* EnvironmentField(int field) const { return m_envValues[size_t(field)]; }
    QString StatusText() const;
    int TimerInterval(int timer) const;

    // CLaser1DDisplay
    void SetEnvironment(const std::array<std::string, 5>& texts) override;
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
    void FitValue(int field);
    void OnAlignWizStart(const fw::Message& message);
    void OnAlignWizFinish(const fw::Message& message);
    void OnAlignWizAbort(const fw::Message& message);
    void OnJogKey(uint32_t id);
    CDataPage1dKeys* DataPage() const;

    COrvaneDoc& m_document;
    CEquipmentMgr* m_equipment;
    Links m_links;
    CLaser1DPresenter m_presenter;
    fw::qt::QtMessageSink m_wizardSink;

    QFont m_largeFont;
    QFont m_smallFont;
    CSensorCtrl* m_gauge = nullptr;
    CColorStatic* m_infoPanel = nullptr;
    std::array<CColorStatic*, 4> m_info{}; // "System Info:", its text, "System Status:", its text
    CColorStatic* m_envPanel = nullptr;
    std::array<CColorStatic*, 5> m_envLabels{};
    std::array<CColorStatic*, 5> m_envValues{};
    std::array<QGroupBox*, CLaser1DPresenter::kGroupCount> m_groups{};
    std::array<QRadioButton*, CLaser1DPresenter::kButtonCount> m_radios{};
    CAlignWiz1d* m_wizard = nullptr;
    CWndCmmComm* m_comm = nullptr;
    std::array<QTimer, 3> m_timers;
};
