#include "views/OrvaneViewLaser6D.h"

#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/Messages.h"
#include "framework/qt/QtText.h"
#include "instruments/Laser6D.h"
#include "runs/Align6dRequest.h"
#include "runs/ui/AlignWiz6d.h"
#include "runs/ui/PosMonitor2D.h"
#include "widgets/ColorStatic.h"
#include "widgets/SensorCtrl.h"
#include "widgets/WndCmmComm.h"

using fw::qt::ToQString;
using P = CLaser6DPresenter;

namespace {

constexpr Rgb kGrey{192, 192, 192};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr const char* kEnvLabels[] = {"Air Temperature",      "Air Pressure",          "Relative Humidity",
                                      "Material Temperature", "Expansion Coefficient", "Laser Dead Path"};

struct Box {
    int x, y, w, h;
};

QRect Place(const QSize& size, Box b) {
    return QRect(size.width() * b.x / 100, size.height() * b.y / 100, size.width() * b.w / 100,
                 size.height() * b.h / 100);
}

constexpr Box kGaugeBoxes[P::kGaugeCount] = {{30, 1, 68, 18},  {30, 21, 33, 18}, {65, 21, 33, 18},
                                             {2, 41, 26, 18},  {2, 61, 26, 18},  {2, 81, 26, 18},
                                             {31, 81, 32, 18}, {65, 81, 32, 18}};
constexpr Box kInfoArea{30, 41, 68, 58};

CColorStatic* Static(QWidget* parent, Rgb background, bool edge = false) {
    auto* s = new CColorStatic({}, parent, background, kBlack);
    if (edge) {
        s->setFrameShape(QFrame::Panel);
        s->setFrameShadow(QFrame::Sunken);
    }
    return s;
}

} // namespace

COrvaneViewLaser6D::COrvaneViewLaser6D(COrvaneDoc& document, CEquipmentMgr* equipment, fw::MessageSink* frame,
                                       QWidget* parent)
    : QWidget(parent), m_document(document), m_equipment(equipment), m_frame(frame),
      m_presenter(equipment, *this),
      m_wizardSink([this](const fw::Message& m) { return OnFrameMessage(m); }) {
    setAutoFillBackground(true);
    CreateControls();
    m_timers[0].setInterval(P::kCaptureIntervalMs);
    m_timers[1].setInterval(P::kLogIntervalMs);
    for (int t = 0; t < 2; ++t) {
        connect(&m_timers[size_t(t)], &QTimer::timeout, this, [this, t] { m_presenter.OnTimer(t + 1); });
        m_timers[size_t(t)].start();
    }
    // The initial update.
    m_info[2]->setText("System Status:");
    ShowSystemInfo();
    m_envPanel->setText("Environment");
    for (int i = 0; i < 6; ++i)
        m_envLabels[size_t(i)]->setText(kEnvLabels[i]);
    m_presenter.SetupGauges();
    m_presenter.SetInfoArea(P::kInfoSystem);
}

COrvaneViewLaser6D::~COrvaneViewLaser6D() {
    for (QTimer& t : m_timers)
        t.stop();
    if (m_comm)
        m_comm->AssociateList(nullptr);
}

void COrvaneViewLaser6D::CreateControls() {
    m_infoPanel = Static(this, kGrey, true);
    for (CColorStatic*& s : m_info)
        s = Static(this, kGrey);
    for (int i : {1, 3}) {
        m_info[size_t(i)]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_info[size_t(i)]->setWordWrap(true);
    }
    m_envPanel = Static(this, kGrey, true);
    m_envPanel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    for (CColorStatic*& s : m_envLabels)
        s = Static(this, kGrey);
    for (CColorStatic*& s : m_envValues) {
        s = Static(this, kWhite);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_comm = new CWndCmmComm(this);
    if (CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr)
        m_comm->AssociateList(&cmm->GetListCommLog());
    connect(m_comm, &CWndCmmComm::Command, this, [this](unsigned id) { OnCommand(id); });
    m_wizard = new CAlignWiz6d(m_equipment, m_document, m_wizardSink, this);

    for (int g = 0; g < P::kGaugeCount; ++g) {
        auto* gauge = new CSensorCtrl(this, P::Gauge(g).controlId,
                                      CSensorModel::kReadingOnly | CSensorModel::kIntensityBar |
                                          CSensorModel::kRangeBar);
        gauge->SetBkColor(kBlack);
        gauge->SetControlsColor({0, 255, 0});
        gauge->SetRangeColor(kWhite, {255, 255, 0});
        gauge->SetIntensityColor({255, 0, 0}, {0, 255, 255}, kWhite);
        connect(gauge, &CSensorCtrl::Notify, this, [this, g](int, int notification, CSensorCtrl*) {
            if (g == P::kLinear && notification == CSensorCtrl::kDoubleClicked)
                m_presenter.OnLinearDoubleClick();
            else if (g == P::kAngleC && notification == CSensorCtrl::kClicked)
                m_presenter.OnShowLevelSensors();
        });
        m_gauges[size_t(g)] = gauge;
    }
}

void COrvaneViewLaser6D::ShowSystemInfo() {
    m_info[0]->setText("System Info:");
    CLaser6D* laser = m_equipment ? m_equipment->GetLaser6D() : nullptr;
    m_info[1]->setText(laser ? ToQString(laser->GetSystemInfo()) : QString());
}

// ---- layout ----

void COrvaneViewLaser6D::resizeEvent(QResizeEvent*) {
    const QSize s = size();
    m_largeFont = QFont("Calibri");
    m_largeFont.setPointSize(20);
    m_smallFont = QFont("MS Sans Serif");
    m_smallFont.setPointSize(11);
    // The fonts shrink with a small window rather than spill out of their fields.
    const int rowHeight = std::max(8, s.height() * 3 / 100);
    if (QFontMetrics(m_smallFont).height() > rowHeight)
        m_smallFont.setPixelSize(std::max(6, rowHeight * 3 / 4));
    const int labelHeight = std::max(10, s.height() * 5 / 100);
    if (QFontMetrics(m_largeFont).height() > labelHeight)
        m_largeFont.setPixelSize(std::max(8, labelHeight * 3 / 4));

    m_infoPanel->setGeometry(Place(s, kInfoArea));
    m_info[0]->setGeometry(Place(s, {31, 42, 32, 5}));
    m_info[1]->setGeometry(Place(s, {31, 48, 32, 50}));
    m_info[2]->setGeometry(Place(s, {64, 42, 32, 5}));
    m_info[3]->setGeometry(Place(s, {64, 48, 32, 50}));
    m_info[0]->setFont(m_largeFont);
    m_info[2]->setFont(m_largeFont);
    m_info[1]->setFont(m_smallFont);
    m_info[3]->setFont(m_smallFont);
    m_wizard->setGeometry(Place(s, kInfoArea));
    m_comm->setGeometry(Place(s, kInfoArea));
    m_envPanel->setGeometry(Place(s, {2, 1, 26, 38}));
    m_envPanel->setFont(m_largeFont);
    for (int i = 0; i < 6; ++i) {
        m_envLabels[size_t(i)]->setGeometry(Place(s, {3, 9 + 5 * i, 15, 3}));
        m_envValues[size_t(i)]->setGeometry(Place(s, {18, 9 + 5 * i, 8, 3}));
        m_envLabels[size_t(i)]->setFont(m_smallFont);
        m_envValues[size_t(i)]->setFont(m_smallFont);
    }
    for (int g = 0; g < P::kGaugeCount; ++g)
        m_gauges[size_t(g)]->setGeometry(Place(s, kGaugeBoxes[g]));
    InfoAreaChanged();
}

void COrvaneViewLaser6D::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Activation writes the system information again.
    ShowSystemInfo();
}

void COrvaneViewLaser6D::paintEvent(QPaintEvent* event) {
    if (m_presenter.Mode() == P::kInfoSystem) {
        CLaser6D* laser = m_equipment ? m_equipment->GetLaser6D() : nullptr;
        const QString info = laser ? ToQString(laser->GetSystemInfo()) : QString();
        if (m_info[1]->text() != info)
            m_info[1]->setText(info);
    }
    QWidget::paintEvent(event);
}

// ---- display ----

void COrvaneViewLaser6D::SetupGauge(int gauge, const Gauge& setup) {
    CSensorCtrl* g = m_gauges[size_t(gauge)];
    g->SetTitle(setup.title, setup.unit);
    g->SetAccuracy(setup.readingDecimals, setup.rangeDecimals);
    g->SetRange(-setup.range, setup.range, true);
}

void COrvaneViewLaser6D::SetGaugeTitle(int gauge, const std::string& title, const std::string& unit) {
    m_gauges[size_t(gauge)]->SetTitle(title, unit);
}
void COrvaneViewLaser6D::SetIntensity(int gauge, int percent) {
    m_gauges[size_t(gauge)]->SetIntensity(percent);
}
void COrvaneViewLaser6D::SetReading(int gauge, double value, bool valid) {
    m_gauges[size_t(gauge)]->SetReading(value, valid);
}
void COrvaneViewLaser6D::SetErrorText(int gauge, const std::string& text) {
    m_gauges[size_t(gauge)]->SetErrorText(text);
}

void COrvaneViewLaser6D::SetEnvironment(const std::array<std::string, 6>& texts) {
    for (int i = 0; i < 6; ++i)
        m_envValues[size_t(i)]->setText(ToQString(texts[size_t(i)]));
}

void COrvaneViewLaser6D::SetStatusText(const std::string& text) {
    m_info[3]->setText(ToQString(text));
}

void COrvaneViewLaser6D::InfoAreaChanged() {
    const P::InfoMode mode = m_presenter.Mode();
    const bool system = mode == P::kInfoSystem;
    const bool levels = mode == P::kInfoLevelSensors;
    m_infoPanel->setVisible(system || levels);
    m_info[0]->setVisible(system || levels);
    if (system)
        m_info[0]->setText("System Info:");
    else if (levels)
        m_info[0]->setText("Level Alignment:");
    for (int i : {1, 2, 3})
        m_info[size_t(i)]->setVisible(system);
    m_gauges[P::kMeasAngle]->setVisible(levels);
    m_gauges[P::kRefAngle]->setVisible(levels);
    if (levels) {
        m_gauges[P::kMeasAngle]->raise();
        m_gauges[P::kRefAngle]->raise();
    }
    m_wizard->setVisible(mode == P::kInfoAlignment);
    m_comm->setVisible(mode == P::kInfoCommLog);
}

void COrvaneViewLaser6D::UpdateCommLog() {
    m_comm->Update();
}

void COrvaneViewLaser6D::SetMonitorTarget(int axis, int micrometres) {
    CPosMonitorModel& monitor = m_wizard->GetStrMonitor()->Model();
    if (axis == 0)
        monitor.SetTargetPosX(micrometres, true);
    else
        monitor.SetTargetPosY(micrometres, true);
}

QString COrvaneViewLaser6D::StatusText() const {
    return m_info[3]->text();
}
QString COrvaneViewLaser6D::InfoLabel() const {
    return m_info[0]->text();
}
int COrvaneViewLaser6D::TimerInterval(int timer) const {
    return m_timers[size_t(timer - 1)].interval();
}

// ---- messages ----

std::vector<fw::qt::FrameSubscription> COrvaneViewLaser6D::FrameMessages() const {
    namespace msg = fw::msg;
    return {{msg::kAlign6dStart}, {msg::kAlign6dAborted, IsAlign6dAbortByOwner}, {msg::kJogKeyDone}};
}

intptr_t COrvaneViewLaser6D::OnFrameMessage(const fw::Message& message) {
    namespace msg = fw::msg;
    switch (message.id) {
    case msg::kAlign6dStart:
        if (const auto* request = msg::Get<msg::kAlign6dStart>(message)) {
            m_presenter.AlignmentStarted();
            m_wizard->AlignAxis(request->calTemplate, request->axis);
        }
        return 0;
    case msg::kAlign6dAborted:
        if (message.wParam == kAlign6dAbortByOwner) {
            // The data page goes: the wizard ends and reports its abort as usual.
            m_wizard->OnAlignmentAbort();
            return 0;
        }
        [[fallthrough]];
    case msg::kAlign6dFinished:
        if (m_frame)
            m_frame->Send(message);
        m_presenter.AlignmentEnded();
        return 0;
    case msg::kJogKeyDone:
        if (m_presenter.Aligning())
            m_wizard->SetNextWizardStep();
        return 0;
    default:
        return 0;
    }
}

// ---- commands ----

bool COrvaneViewLaser6D::OnUpdateCommand(fw::qt::CommandUi& ui) {
    if (m_wizard->OnUpdateCommand(ui))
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
        ui.Enable(m_presenter.CommLogAvailable());
        ui.SetCheck(m_presenter.Mode() == P::kInfoCommLog);
        return true;
    case cmd::kShowDriftInfo: {
        const bool alive = m_presenter.LaserAlive();
        ui.Enable(alive);
        ui.SetCheck(alive && m_presenter.DriftMode());
        return true;
    }
    case cmd::kResetDriftInfo:
        ui.Enable(m_presenter.DriftMode());
        return true;
    case cmd::kClearCommLog:
        ui.Enable();
        return true;
    default:
        return false;
    }
}

bool COrvaneViewLaser6D::OnCommand(unsigned id) {
    if (m_wizard->OnCommand(id))
        return true;
    switch (id) {
    case cmd::kSystemInfo:
        m_presenter.OnSystemInfo();
        return true;
    case cmd::kShowLevelSensors:
        m_presenter.OnShowLevelSensors();
        return true;
    case cmd::kToggleCommLog:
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
    case cmd::kClearCommLog:
        m_comm->Clear();
        return true;
    default:
        return false;
    }
}

void COrvaneViewLaser6D::OnUpdate(CDocumentView*, int) {}
