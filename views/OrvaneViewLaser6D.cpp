/*
 * Drives the 6-D laser monitor: the presenter holds the readings and the information area's mode
 * and calls back into this view's display methods, which write them into the gauges, the
 * environment labels, the information panel, the alignment wizard and the communication log. The
 * gauges and the wizard are made on first need: any display call reaching GaugeCtrl makes all
 * eight gauges, and Wizard() makes the wizard the first time an alignment or the alignment area
 * asks for it. Menu commands and their update queries go to the wizard first once it exists, then
 * to the presenter. Frame messages about alignments and jog keys go to the presenter, the wizard
 * or on to the frame sink, and the presenter's mode decides which widgets of the information area
 * show.
 */
#include "views/OrvaneViewLaser6D.h"

#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/Messages.h"
#include "framework/qt/AfterFirstPaint.h"
#include "framework/qt/QtText.h"
#include "instruments/Laser6D.h"
#include "runs/Align6dRequest.h"
#include "runs/ui/AlignWiz6d.h"
#include "runs/ui/PosMonitor2D.h"
#include "widgets/ColorStatic.h"
#include "widgets/SensorCtrl.h"
#include "widgets/WndCmmComm.h"

#include <QPointer>
#include <QWindow>

using fw::qt::ToQString;
using P = CLaser6DPresenter;

namespace {

// Six labels, as many as the texts SetEnvironment passes on.
constexpr const char* kEnvLabels[] = {"Air Temperature",      "Air Pressure",          "Relative Humidity",
                                      "Material Temperature", "Expansion Coefficient", "Laser Dead Path"};

// The two level gauges show only in the level area: they fill the information panel under its label,
// a point in from its edges, where the system information's two columns stand in the other mode.
constexpr PercentBox kGaugeBoxes[P::kGaugeCount] = {{30, 1, 68, 18},  {30, 21, 33, 18}, {65, 21, 33, 18},
                                                    {2, 41, 26, 18},  {2, 61, 26, 18},  {2, 81, 26, 18},
                                                    {31, 48, 32, 50}, {65, 48, 32, 50}};
// The one box, in percent of the view, that the information panel, the wizard and the
// communication window all fill, so switching the mode swaps them in the same place.
constexpr PercentBox kInfoArea{30, 41, 68, 58};

} // namespace

// The wizard's sink feeds its messages into this view's own OnFrameMessage, so the wizard's
// finish, abort and status texts take the same route as messages from the frame.
COrvaneViewLaser6D::COrvaneViewLaser6D(COrvaneDoc& document, CEquipmentMgr* equipment, fw::MessageSink* frame,
                                       QWidget* parent)
    : CLaserMonitorView(document, equipment, parent), m_frame(frame), m_presenter(equipment, *this),
      m_wizardSink([this](const fw::Message& m) { return OnFrameMessage(m); }) {
    CreateControls();
    // Two timers, for capture and for logging; each tick is handed to the presenter with the timer
    // it came from.
    StartTimers({P::kCaptureIntervalMs, P::kLogIntervalMs},
                [this](int timer) { m_presenter.OnTimer(timer); });
    // The initial update; the gauges get theirs when they are made.
    ShowSystemInfo();
    // The information area starts on the system information.
    m_presenter.SetInfoArea(P::kInfoSystem);
}

COrvaneViewLaser6D::~COrvaneViewLaser6D() = default;

void COrvaneViewLaser6D::CreateControls() {
    // No gauges here: CreateGauges makes them once the window can show them.
    CreateInfoAndEnvironment({std::begin(kEnvLabels), std::end(kEnvLabels)});
    CreateCommWindow();
}

void COrvaneViewLaser6D::CreateGauges() {
    // All gauges are made in one loop, so the first slot tells whether they exist.
    if (m_gauges[0])
        return;
    for (int g = 0; g < P::kGaugeCount; ++g) {
        CSensorCtrl* gauge = CreateGauge(P::Gauge(g).controlId);
        // g is captured by value so each handler knows its gauge: a double click on the linear
        // gauge zeroes the laser, a click on the C angle gauge switches to the level sensors.
        connect(gauge, &CSensorCtrl::Notify, this, [this, g](int, int notification, CSensorCtrl*) {
            if (g == P::kLinear && notification == CSensorCtrl::kDoubleClicked)
                m_presenter.ZeroLaser();
            else if (g == P::kAngleC && notification == CSensorCtrl::kClicked)
                m_presenter.OnShowLevelSensors();
        });
        m_gauges[size_t(g)] = gauge;
    }
    // Placing needs every slot filled, so it follows the loop; SetupGauges then calls back through
    // GaugeCtrl, which finds m_gauges[0] set and does not make the gauges again.
    PlaceGauges(size());
    m_presenter.SetupGauges();
    ShowGauges();
}

CSensorCtrl* COrvaneViewLaser6D::GaugeCtrl(int gauge) {
    CreateGauges();
    return m_gauges[size_t(gauge)];
}

void COrvaneViewLaser6D::PlaceGauges(const QSize& s) {
    // Dereferences every slot: callers check m_gauges[0] first.
    for (int g = 0; g < P::kGaugeCount; ++g)
        m_gauges[size_t(g)]->setGeometry(PlaceInPercent(s, kGaugeBoxes[g]));
}

void COrvaneViewLaser6D::ShowGauges() {
    const bool levels = m_presenter.Mode() == P::kInfoLevelSensors;
    for (int g = 0; g < P::kGaugeCount; ++g)
        m_gauges[size_t(g)]->setVisible(levels || (g != P::kMeasAngle && g != P::kRefAngle));
    if (levels) {
        // Raised because the level gauges lie over the information panel's widgets in the same
        // area.
        m_gauges[P::kMeasAngle]->raise();
        m_gauges[P::kRefAngle]->raise();
    }
}

bool COrvaneViewLaser6D::MovesTheMachine() const {
    // False while no wizard has been made.
    return m_wizard && m_wizard->Steps().Running() != CAlignment6d::Action::kNone;
}

CAlignWiz6d* COrvaneViewLaser6D::Wizard() {
    if (!m_wizard) {
        // Its messages go through m_wizardSink to OnFrameMessage.
        m_wizard = new CAlignWiz6d(m_equipment, m_document, m_wizardSink, this);
        // Where and as it would have been made with the view: under the gauges, in the info area.
        m_wizard->stackUnder(GaugeCtrl(0));
        m_wizard->setGeometry(PlaceInPercent(size(), kInfoArea));
        // Shown at once only if the alignment area is already the current mode.
        m_wizard->setVisible(m_presenter.Mode() == P::kInfoAlignment);
    }
    return m_wizard;
}

void COrvaneViewLaser6D::ShowSystemInfo() {
    // The label belongs to the panel's mode: the level area shares the panel under its own label.
    if (m_presenter.Mode() == P::kInfoSystem)
        m_info[0]->setText("System Info:");
    // Without equipment or a 6-D laser the text is emptied rather than left stale.
    CLaser6D* laser = m_equipment ? m_equipment->GetLaser6D() : nullptr;
    m_info[1]->setText(laser ? ToQString(laser->GetSystemInfo()) : QString());
}

// ---- layout ----

void COrvaneViewLaser6D::resizeEvent(QResizeEvent*) {
    const QSize s = size();
    ResizeFonts(s);
    // Laid out first, so the wizard and the communication window that share its box are placed
    // after it.
    PlaceInfo(s, kInfoArea, {{{31, 42, 32, 5}, {31, 48, 32, 50}, {64, 42, 32, 5}, {64, 48, 32, 50}}});
    if (m_wizard)
        m_wizard->setGeometry(PlaceInPercent(s, kInfoArea));
    m_comm->setGeometry(PlaceInPercent(s, kInfoArea));
    PlaceEnvironment(s);
    // Gauges not yet made are placed by CreateGauges instead.
    if (m_gauges[0])
        PlaceGauges(s);
    // Visibility is applied again after every resize, for whatever mode is current.
    InfoAreaChanged();
}

void COrvaneViewLaser6D::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Activation writes the system information again.
    ShowSystemInfo();
    // m_gaugesAwaited keeps a second show before the first paint from queuing the gauges twice.
    if (m_gauges[0] || m_gaugesAwaited)
        return;
    const QWindow* shown = window()->windowHandle();
    // A window already on screen gets its gauges now; otherwise they wait for its first paint.
    if (shown && shown->isExposed()) {
        CreateGauges();
    } else {
        m_gaugesAwaited = true;
        // The QPointer drops the call if the view is destroyed before that paint.
        fw::qt::AfterFirstPaint(*window(), [view = QPointer<COrvaneViewLaser6D>(this)] {
            if (view)
                view->CreateGauges();
        });
    }
}

void COrvaneViewLaser6D::paintEvent(QPaintEvent* event) {
    // The system information is read again on each paint while it shows.
    if (m_presenter.Mode() == P::kInfoSystem) {
        CLaser6D* laser = m_equipment ? m_equipment->GetLaser6D() : nullptr;
        const QString info = laser ? ToQString(laser->GetSystemInfo()) : QString();
        // Set only on change, so a paint does not rewrite a label that already holds the same
        // text.
        if (m_info[1]->text() != info)
            m_info[1]->setText(info);
    }
    QWidget::paintEvent(event);
}

// ---- display ----

void COrvaneViewLaser6D::SetupGauge(int gauge, const Gauge& setup) {
    // Each display call goes through GaugeCtrl, so the first one makes all the gauges.
    ApplyGaugeSetup(GaugeCtrl(gauge), setup);
}

void COrvaneViewLaser6D::SetGaugeTitle(int gauge, const std::string& title, const std::string& unit) {
    GaugeCtrl(gauge)->SetTitle(title, unit);
}
void COrvaneViewLaser6D::SetIntensity(int gauge, int percent) {
    GaugeCtrl(gauge)->SetIntensity(percent);
}
void COrvaneViewLaser6D::SetReading(int gauge, double value, bool valid) {
    GaugeCtrl(gauge)->SetReading(value, valid);
}
void COrvaneViewLaser6D::SetErrorText(int gauge, const std::string& text) {
    GaugeCtrl(gauge)->SetErrorText(text);
}

void COrvaneViewLaser6D::SetEnvironment(const std::array<std::string, 6>& texts) {
    // Six texts for the six labels made in CreateControls.
    ShowEnvironment(texts.data(), texts.size());
}

void COrvaneViewLaser6D::SetEnvironmentTitle(const std::string& title) {
    ShowEnvironmentTitle(title);
}

void COrvaneViewLaser6D::SetStatusText(const std::string& text) {
    SetStatus(text);
}

void COrvaneViewLaser6D::InfoAreaChanged() {
    const P::InfoMode mode = m_presenter.Mode();
    const bool system = mode == P::kInfoSystem;
    const bool levels = mode == P::kInfoLevelSensors;
    // The panel and its label serve both the system information and the level area.
    m_infoPanel->setVisible(system || levels);
    m_info[0]->setVisible(system || levels);
    if (system)
        m_info[0]->setText("System Info:");
    else if (levels)
        m_info[0]->setText("Level Alignment:");
    // The other info fields belong to the system information only.
    for (int i : {1, 2, 3})
        m_info[size_t(i)]->setVisible(system);
    if (m_gauges[0])
        ShowGauges();
    if (mode == P::kInfoAlignment)
        Wizard()->show();
    else if (m_wizard)
        m_wizard->hide();
    m_comm->setVisible(mode == P::kInfoCommLog);
}

void COrvaneViewLaser6D::UpdateCommLog() {
    m_comm->Update();
}

void COrvaneViewLaser6D::SetMonitorTarget(int axis, int micrometres) {
    CPosMonitorModel& monitor = Wizard()->GetStrMonitor()->Model();
    // Axis 0 sets X, any other value sets Y; Wizard() makes the wizard if needed.
    if (axis == 0)
        monitor.SetTargetPosX(micrometres, true);
    else
        monitor.SetTargetPosY(micrometres, true);
}

QString COrvaneViewLaser6D::InfoLabel() const {
    return m_info[0]->text();
}

// ---- messages ----

std::vector<fw::qt::FrameSubscription> COrvaneViewLaser6D::FrameMessages() const {
    namespace msg = fw::msg;
    // kAlign6dFinished and kRunStatusText are not subscribed: they reach OnFrameMessage through
    // the wizard's sink.
    return {{msg::kAlign6dStart},
            {msg::kAlign6dAborted, IsAlign6dAbortByOwner},
            {msg::kJogKeyDone},
            {msg::kJogKeyDeletePoint}};
}

intptr_t COrvaneViewLaser6D::OnFrameMessage(const fw::Message& message) {
    namespace msg = fw::msg;
    switch (message.id) {
    case msg::kAlign6dStart:
        // A message without its request does nothing.
        if (const auto* request = msg::Get<msg::kAlign6dStart>(message)) {
            m_presenter.AlignmentStarted();
            Wizard()->AlignAxis(request->calTemplate, request->axis);
        }
        return 0;
    case msg::kAlign6dAborted:
        // An abort from the data page's owner is turned into the wizard's own abort, which comes
        // back through the sink and then takes the path below.
        if (message.wParam == kAlign6dAbortByOwner) {
            // The data page goes: the wizard ends and reports its abort as usual.
            Wizard()->OnAlignmentAbort();
            return 0;
        }
        [[fallthrough]];
    case msg::kAlign6dFinished:
        // Other aborts and every finish go on to the frame before the presenter leaves the
        // alignment.
        if (m_frame)
            m_frame->Send(message);
        m_presenter.AlignmentEnded();
        return 0;
    case msg::kRunStatusText:
        // The alignment's moves, for the main window's CMM pane.
        if (m_frame)
            m_frame->Send(message);
        return 0;
    case msg::kJogKeyDone:
        // A jog key advances the wizard only while an alignment runs.
        if (m_presenter.Aligning())
            Wizard()->SetNextWizardStep();
        return 0;
    case msg::kJogKeyDeletePoint:
        m_presenter.ZeroLaser();
        return 0;
    default:
        return 0;
    }
}

// ---- commands ----

bool COrvaneViewLaser6D::OnUpdateCommand(fw::qt::CommandUi& ui) {
    // The wizard's commands come from its own menu, so there are none to take before it is made.
    if (m_wizard && m_wizard->OnUpdateCommand(ui))
        return true;
    switch (ui.Id()) {
    case cmd::kSystemInfo:
        ui.Enable();
        ui.SetCheck(m_presenter.Mode() == P::kInfoSystem);
        return true;
    case cmd::kShowLevelSensors:
        ui.Enable();
        ui.SetCheck(m_presenter.Mode() == P::kInfoLevelSensors);
        return true;
    case cmd::kToggleCommLog:
        // Enabled only when a communication log exists.
        ui.Enable(m_presenter.CommLogAvailable());
        ui.SetCheck(m_presenter.Mode() == P::kInfoCommLog);
        return true;
    case cmd::kShowDriftInfo: {
        const bool alive = m_presenter.LaserAlive();
        ui.Enable(alive);
        // Never shown checked while the laser is not alive, whatever the drift mode.
        ui.SetCheck(alive && m_presenter.DriftMode());
        return true;
    }
    case cmd::kResetDriftInfo:
        ui.Enable(m_presenter.DriftMode());
        return true;
    default:
        // Anything else may still be a command of the communication log.
        return OnUpdateCommLogCommand(ui);
    }
}

bool COrvaneViewLaser6D::OnCommand(unsigned id) {
    if (m_wizard && m_wizard->OnCommand(id))
        return true;
    switch (id) {
    case cmd::kSystemInfo:
        m_presenter.OnSystemInfo();
        return true;
    case cmd::kShowLevelSensors:
        m_presenter.OnShowLevelSensors();
        return true;
    case cmd::kToggleCommLog:
        // The window is given the CMM's log before toggling, so it has a list to show when it
        // appears.
        if (m_comm && m_equipment && m_equipment->GetCMMCtrl())
            m_comm->AssociateList(&m_equipment->GetCMMCtrl()->GetListCommLog());
        m_presenter.OnToggleCommLog();
        return true;
    case cmd::kShowDriftInfo:
        m_presenter.OnShowDriftInfo();
        return true;
    case cmd::kResetDriftInfo:
        m_presenter.ResetDrift();
        return true;
    default:
        // Commands not handled here go to the communication log.
        return OnCommLogCommand(id);
    }
}
