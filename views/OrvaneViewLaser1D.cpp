/*
 * Monitors a 1-D laser. The base view supplies the info, environment and comm-log areas, and this
 * class adds a gauge, grouped radio buttons and a 1-D alignment wizard, placed at percentages of
 * the view's size. A presenter holds the state and logic: it drives the view through the Set and
 * Changed methods, and the view passes it button clicks, gauge double clicks, timer ticks, run
 * messages and jog keys. The info area shows the system info, the wizard or the comm log, as the
 * presenter's mode picks. The wizard's messages come back through the sink into OnFrameMessage,
 * and finish and abort are sent on to the frame.
 */
#include "views/OrvaneViewLaser1D.h"

#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/Messages.h"
#include "framework/qt/QtText.h"
#include "instruments/Laser1D.h"
#include "runs/Align1dRequest.h"
#include "runs/DataPage1dKeys.h"
#include "runs/ui/AlignWiz1d.h"
#include "widgets/ColorStatic.h"
#include "widgets/SensorCtrl.h"
#include "widgets/WndCmmComm.h"

#include <QGroupBox>
#include <QRadioButton>

using fw::qt::ToQString;
using P = CLaser1DPresenter;

namespace {

// The five row labels of the environment area, matching the five texts that SetEnvironment passes
// on.
constexpr const char* kEnvLabels[] = {"Air Temperature", "Air Pressure", "Relative Humidity",
                                      "Material Temperature", "Expansion Coefficient"};

// The radio buttons' places, in the presenter's button order.
constexpr PercentBox kRadioBoxes[] = {
    {32, 24, 10, 4}, {32, 29, 10, 4}, {32, 34, 10, 4}, {42, 24, 9, 4}, {42, 29, 9, 4}, // modes
    {55, 24, 9, 4},  {64, 24, 9, 4},                                                   // EC10
    {54, 34, 7, 4},  {61, 34, 7, 4},  {68, 34, 6, 4},                                  // averaging
    {78, 24, 9, 4},  {87, 24, 9, 4},                                                   // sign
    {78, 34, 9, 4},  {87, 34, 9, 4},                                                   // units
};
// The loops below index this array by group and kRadioBoxes by button, so each must have at least
// P::kGroupCount or P::kButtonCount entries, in the presenter's order.
constexpr PercentBox kGroupBoxes[] = {
    {30, 20, 22, 19}, {53, 20, 22, 9}, {53, 30, 22, 9}, {76, 20, 22, 9}, {76, 30, 22, 9}};
// This area is shared by the info panel, the wizard and the comm window, and InfoAreaChanged lets
// at most one of them show.
constexpr PercentBox kInfoArea{2, 41, 96, 58};

} // namespace

COrvaneViewLaser1D::COrvaneViewLaser1D(COrvaneDoc& document, CEquipmentMgr* equipment, Links links,
                                       QWidget* parent)
    : CLaserMonitorView(document, equipment, parent), m_links(std::move(links)),
      m_presenter(equipment, *this),
      m_wizardSink([this](const fw::Message& m) { return OnFrameMessage(m); }) {
    m_presenter.SetStatusPane(m_links.statusPane3);
    CreateControls();

    // The three polls run for the life of the view.
    StartTimers({m_presenter.ReadingInterval(), P::kCommLogIntervalMs, P::kEnvironmentIntervalMs},
                [this](int timer) { m_presenter.OnTimer(timer); });

    // The initial update.
    m_info[0]->setText("System Info:");
    // Without equipment or a 1-D laser, the second info label keeps no system text.
    if (CLaser1D* laser = m_equipment ? m_equipment->GetLaser1D() : nullptr)
        m_info[1]->setText(ToQString(laser->GetSystemInfo()));
    m_presenter.UpdateButtons();
    // The view opens on the system-info area.
    m_presenter.SetInfoArea(P::kInfoSystem);
}

COrvaneViewLaser1D::~COrvaneViewLaser1D() = default;

void COrvaneViewLaser1D::CreateControls() {
    CreateInfoAndEnvironment({std::begin(kEnvLabels), std::end(kEnvLabels)});

    m_gauge = CreateGauge(kGaugeId);
    // Only double clicks reach the presenter, and the gauge's other notifications are ignored.
    connect(m_gauge, &CSensorCtrl::Notify, this, [this](int, int notification, CSensorCtrl*) {
        if (notification == CSensorCtrl::kDoubleClicked)
            m_presenter.OnGaugeDoubleClick();
    });

    for (int g = 0; g < P::kGroupCount; ++g)
        m_groups[size_t(g)] = new QGroupBox(P::GroupTitle(P::Group(g)), this);
    for (int b = 0; b < P::kButtonCount; ++b) {
        auto* radio = new QRadioButton(P::ButtonText(P::Button(b)), this);
        // The presenter keeps each group's selection, so a group may show no button selected.
        radio->setAutoExclusive(false);
        radio->setObjectName(QString::number(P::ButtonId(P::Button(b))));
        // b is captured by value, so each radio reports its own button to the presenter.
        connect(radio, &QRadioButton::clicked, this, [this, b] { m_presenter.OnRadio(P::Button(b)); });
        m_radios[size_t(b)] = radio;
    }

    m_wizard = new CAlignWiz1d(m_equipment, m_document, m_wizardSink, this);
    CreateCommWindow();
}

// ---- layout ----

void COrvaneViewLaser1D::resizeEvent(QResizeEvent*) {
    const QSize s = size();
    ResizeFonts(s);
    PlaceInfo(s, kInfoArea, {{{10, 42, 30, 5}, {10, 48, 30, 50}, {50, 42, 30, 5}, {50, 48, 30, 50}}});
    // The wizard and the comm window take the same rectangle, and the InfoAreaChanged call at the
    // end decides which of them shows.
    m_wizard->setGeometry(PlaceInPercent(s, kInfoArea));
    m_comm->setGeometry(PlaceInPercent(s, kInfoArea));
    PlaceEnvironment(s);
    m_gauge->setGeometry(PlaceInPercent(s, {30, 1, 68, 18}));
    for (int g = 0; g < P::kGroupCount; ++g)
        m_groups[size_t(g)]->setGeometry(PlaceInPercent(s, kGroupBoxes[g]));
    for (int b = 0; b < P::kButtonCount; ++b) {
        m_radios[size_t(b)]->setGeometry(PlaceInPercent(s, kRadioBoxes[b]));
        // Raising each radio keeps the group boxes, which overlap the radios, from covering them.
        m_radios[size_t(b)]->raise();
    }
    InfoAreaChanged();
}

void COrvaneViewLaser1D::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Activation: the buttons show the laser's settings again.
    m_presenter.UpdateButtons();
}

// ---- display ----

void COrvaneViewLaser1D::SetEnvironment(const std::array<std::string, 5>& texts) {
    // The array always holds five texts, one for each label in kEnvLabels.
    ShowEnvironment(texts.data(), texts.size());
}

void COrvaneViewLaser1D::SetEnvironmentTitle(const std::string& title) {
    ShowEnvironmentTitle(title);
}

void COrvaneViewLaser1D::SetIntensity(int percent) {
    m_gauge->SetIntensity(percent);
}
void COrvaneViewLaser1D::SetReading(double value, bool valid) {
    m_gauge->SetReading(value, valid);
}
void COrvaneViewLaser1D::SetErrorText(const std::string& text) {
    m_gauge->SetErrorText(text);
}
void COrvaneViewLaser1D::SetStatusText(const std::string& text) {
    SetStatus(text);
}

void COrvaneViewLaser1D::SetupGauge(const CLaser1DDisplay::Gauge& gauge) {
    ApplyGaugeSetup(m_gauge, gauge);
}

void COrvaneViewLaser1D::ButtonsChanged() {
    for (int b = 0; b < P::kButtonCount; ++b) {
        const P::ButtonState& state = m_presenter.State(P::Button(b));
        // Checked and enabled states both come from the presenter for every button. The radios are
        // not auto-exclusive, so Qt keeps no group state for them.
        m_radios[size_t(b)]->setChecked(state.checked);
        m_radios[size_t(b)]->setEnabled(state.enabled);
    }
    for (int g = 0; g < P::kGroupCount; ++g)
        m_groups[size_t(g)]->setTitle(ToQString(m_presenter.GroupText(P::Group(g))));
}

void COrvaneViewLaser1D::InfoAreaChanged() {
    const P::InfoMode mode = m_presenter.Mode();
    const bool info = mode == P::kInfoSystem;
    // In system mode the panel and all info labels show and the first label gets its title back.
    // In the two align modes the wizard shows, in comm-log mode the comm window shows, and in any
    // other mode none of them shows.
    m_infoPanel->setVisible(info);
    for (CColorStatic* s : m_info)
        s->setVisible(info);
    if (info)
        m_info[0]->setText("System Info:");
    m_wizard->setVisible(mode == P::kInfoLevelAlign || mode == P::kInfoLaserAlign);
    m_comm->setVisible(mode == P::kInfoCommLog);
}

void COrvaneViewLaser1D::UpdateCommLog() {
    m_comm->Update();
}

// ---- messages ----

void COrvaneViewLaser1D::OnAlignWizStart(const fw::Message& message) {
    const CAlign1dRequest* request = fw::msg::Get<fw::msg::kAlign1dStart>(message);
    // A start message without a request is ignored, and the wizard and the presenter stay as they
    // were.
    if (!request)
        return;
    m_wizard->AlignAxis(&request->calTemplate, &request->axis);
    // The presenter learns which data type the document displays at the moment the alignment
    // starts.
    m_presenter.AlignmentStarted(m_document.GetDisplayDataType(), request->axis);
}

void COrvaneViewLaser1D::OnAlignWizFinish(const fw::Message& message) {
    // The finish goes to the frame only when a frame link was given, but the presenter ends the
    // alignment either way.
    if (m_links.frame)
        m_links.frame->Send(message);
    m_presenter.AlignmentFinished();
}

void COrvaneViewLaser1D::OnAlignWizAbort(const fw::Message& message) {
    // On abort the wizard is told first, then the frame, if linked, and then the presenter.
    m_wizard->OnAlignWizAbort();
    if (m_links.frame)
        m_links.frame->Send(message);
    m_presenter.AlignmentAborted();
}

CDataPage1dKeys* COrvaneViewLaser1D::DataPage() const {
    // Returns null unless the document has a 1-D wizard open and a data-page link was given. The
    // link is called on each use, so the page is looked up anew every time.
    return m_document.GetWizard1d() && m_links.dataPage ? m_links.dataPage() : nullptr;
}

void COrvaneViewLaser1D::OnJogKey(uint32_t id) {
    namespace msg = fw::msg;
    CDataPage1dKeys* page = DataPage();
    // While aligning, Done goes to the wizard. Otherwise it goes to the data page, but only when
    // there is a page and it is not collecting; in every other case it is dropped.
    if (id == msg::kJogKeyDone) {
        if (m_presenter.Aligning())
            m_wizard->SetCmmKeyDone();
        else if (page && !page->IsCollecting())
            page->SetCmmKeyDone();
        return;
    }
    // Print and toggle go to the wizard only while a 1-D calibration wizard is open.
    if (!page)
        return;
    // Any id other than print counts as a toggle here, so kJogKeyDeletePoint and kMsgBoxNextButton
    // are passed on as toggles.
    const bool print = id == msg::kJogKeyPrint;
    if (m_presenter.Aligning())
        print ? m_wizard->SetCmmKeyPrint() : m_wizard->SetCmmKeyToggle();
    else if (!page->IsCollecting())
        print ? page->SetCmmKeyPrint() : page->SetCmmKeyToggle();
}

std::vector<fw::qt::FrameSubscription> COrvaneViewLaser1D::FrameMessages() const {
    namespace msg = fw::msg;
    // The alignment and run messages are not subscribed here. They are handled only when
    // OnFrameMessage is called with them some other way, such as through the wizard sink.
    return {{msg::kAlign1dStart}, {msg::kJogKeyDone}, {msg::kJogKeyPrint}, {msg::kJogKeyDeletePoint}};
}

intptr_t COrvaneViewLaser1D::OnFrameMessage(const fw::Message& message) {
    namespace msg = fw::msg;
    switch (message.id) {
    case msg::kAlign1dStart:
        OnAlignWizStart(message);
        break;
    case msg::kAlign1dFinished:
        OnAlignWizFinish(message);
        break;
    case msg::kAlign1dAborted:
        OnAlignWizAbort(message);
        break;
    case msg::kRun1dStart:
        // The presenter's collecting flag follows the run: it is set at the start and cleared at
        // finish or abort.
        m_presenter.SetCollecting(true);
        break;
    case msg::kRun1dFinished:
    case msg::kRun1dAborted:
        m_presenter.SetCollecting(false);
        break;
    case msg::kJogKeyDone:
    case msg::kJogKeyPrint:
    case msg::kJogKeyDeletePoint:
    case msg::kMsgBoxNextButton:
        OnJogKey(message.id);
        break;
    default:
        break;
    }
    // Every message returns 0, whether it was handled or not.
    return 0;
}

// ---- commands ----

bool COrvaneViewLaser1D::OnUpdateCommand(fw::qt::CommandUi& ui) {
    switch (ui.Id()) {
    case cmd::kToggleCommLog:
        // The command is enabled only while the presenter has a comm log, and it is checked while
        // that log fills the info area.
        ui.Enable(m_presenter.CommLogAvailable());
        ui.SetCheck(m_presenter.Mode() == P::kInfoCommLog);
        return true;
    case cmd::kSystemInfo:
        ui.Enable();
        ui.SetCheck(m_presenter.Mode() == P::kInfoSystem);
        return true;
    default:
        // Any other id goes to the base's comm-log handling, whose result says whether the command
        // was taken.
        return OnUpdateCommLogCommand(ui);
    }
}

bool COrvaneViewLaser1D::OnCommand(unsigned id) {
    switch (id) {
    case cmd::kToggleCommLog:
        m_presenter.OnToggleCommLog();
        return true;
    case cmd::kSystemInfo:
        m_presenter.OnSystemInfo();
        return true;
    default:
        return OnCommLogCommand(id);
    }
}
