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

constexpr Rgb kGrey{192, 192, 192};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr const char* kEnvLabels[] = {"Air Temperature", "Air Pressure", "Relative Humidity",
                                      "Material Temperature", "Expansion Coefficient"};

// Geometry in percent of the client area.
struct Box {
    int x, y, w, h;
};

QRect Place(const QSize& size, Box b) {
    return QRect(size.width() * b.x / 100, size.height() * b.y / 100, size.width() * b.w / 100,
                 size.height() * b.h / 100);
}

// The radio buttons' places, in the presenter's button order.
constexpr Box kRadioBoxes[] = {
    {32, 24, 10, 4}, {32, 29, 10, 4}, {32, 34, 10, 4}, {42, 24, 9, 4}, {42, 29, 9, 4}, // modes
    {55, 24, 9, 4},  {64, 24, 9, 4},                                                   // EC10
    {54, 34, 7, 4},  {61, 34, 7, 4},  {68, 34, 6, 4},                                  // averaging
    {78, 24, 9, 4},  {87, 24, 9, 4},                                                   // sign
    {78, 34, 9, 4},  {87, 34, 9, 4},                                                   // units
};
constexpr Box kGroupBoxes[] = {
    {30, 20, 22, 19}, {53, 20, 22, 9}, {53, 30, 22, 9}, {76, 20, 22, 9}, {76, 30, 22, 9}};

CColorStatic* Static(QWidget* parent, Rgb background, bool edge = false) {
    auto* s = new CColorStatic({}, parent, background, kBlack);
    if (edge) {
        s->setFrameShape(QFrame::Panel);
        s->setFrameShadow(QFrame::Sunken);
    }
    return s;
}

} // namespace

COrvaneViewLaser1D::COrvaneViewLaser1D(COrvaneDoc& document, CEquipmentMgr* equipment, Links links,
                                       QWidget* parent)
    : QWidget(parent), m_document(document), m_equipment(equipment), m_links(std::move(links)),
      m_presenter(equipment, *this),
      m_wizardSink([this](const fw::Message& m) { return OnFrameMessage(m); }) {
    setAutoFillBackground(true);
    m_presenter.SetStatusPane(m_links.statusPane3);
    CreateControls();

    // The three polls run for the life of the view.
    m_timers[0].setInterval(m_presenter.ReadingInterval());
    m_timers[1].setInterval(P::kCommLogIntervalMs);
    m_timers[2].setInterval(P::kEnvironmentIntervalMs);
    for (int t = 0; t < 3; ++t) {
        connect(&m_timers[size_t(t)], &QTimer::timeout, this, [this, t] { m_presenter.OnTimer(t + 1); });
        m_timers[size_t(t)].start();
    }

    // The initial update.
    m_info[0]->setText("System Info:");
    m_info[2]->setText("System Status:");
    if (CLaser1D* laser = m_equipment ? m_equipment->GetLaser1D() : nullptr)
        m_info[1]->setText(ToQString(laser->GetSystemInfo()));
    m_envPanel->setText("Environment");
    for (int i = 0; i < 5; ++i)
        m_envLabels[size_t(i)]->setText(kEnvLabels[i]);
    m_presenter.UpdateButtons();
    m_presenter.SetInfoArea(P::kInfoSystem);
}

COrvaneViewLaser1D::~COrvaneViewLaser1D() {
    for (QTimer& t : m_timers)
        t.stop();
    if (m_comm)
        m_comm->AssociateList(nullptr);
}

void COrvaneViewLaser1D::CreateControls() {
    m_infoPanel = Static(this, kGrey, true);
    for (CColorStatic*& s : m_info)
        s = Static(this, kGrey);
    m_info[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_info[3]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_info[1]->setWordWrap(true);
    m_info[3]->setWordWrap(true);
    m_envPanel = Static(this, kGrey, true);
    m_envPanel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    for (CColorStatic*& s : m_envLabels)
        s = Static(this, kGrey);
    for (CColorStatic*& s : m_envValues) {
        s = Static(this, kWhite);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    m_gauge = new CSensorCtrl(
        this, kGaugeId, CSensorModel::kReadingOnly | CSensorModel::kIntensityBar | CSensorModel::kRangeBar);
    m_gauge->SetBkColor(kBlack);
    m_gauge->SetControlsColor({0, 255, 0});
    m_gauge->SetRangeColor(kWhite, {255, 255, 0});
    m_gauge->SetIntensityColor({255, 0, 0}, {0, 255, 255}, kWhite);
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
        connect(radio, &QRadioButton::clicked, this, [this, b] { m_presenter.OnRadio(P::Button(b)); });
        m_radios[size_t(b)] = radio;
    }

    m_wizard = new CAlignWiz1d(m_equipment, m_document, m_wizardSink, this);
    m_comm = new CWndCmmComm(this);
    if (CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr)
        m_comm->AssociateList(&cmm->GetListCommLog());
    connect(m_comm, &CWndCmmComm::Command, this, [this](unsigned id) { OnCommand(id); });
}

// ---- layout ----

void COrvaneViewLaser1D::resizeEvent(QResizeEvent*) {
    const QSize s = size();
    m_largeFont = QFont("Calibri");
    m_largeFont.setPointSize(20);
    m_smallFont = QFont("MS Sans Serif");
    m_smallFont.setPointSize(11);
    // The fonts may not fit the small percentages of a small window: they shrink with it.
    const int rowHeight = std::max(8, s.height() * 3 / 100);
    if (QFontMetrics(m_smallFont).height() > rowHeight)
        m_smallFont.setPixelSize(std::max(6, rowHeight * 3 / 4));
    const int labelHeight = std::max(10, s.height() * 5 / 100);
    if (QFontMetrics(m_largeFont).height() > labelHeight)
        m_largeFont.setPixelSize(std::max(8, labelHeight * 3 / 4));

    m_infoPanel->setGeometry(Place(s, {2, 41, 96, 58}));
    m_info[0]->setGeometry(Place(s, {10, 42, 30, 5}));
    m_info[1]->setGeometry(Place(s, {10, 48, 30, 50}));
    m_info[2]->setGeometry(Place(s, {50, 42, 30, 5}));
    m_info[3]->setGeometry(Place(s, {50, 48, 30, 50}));
    m_info[0]->setFont(m_largeFont);
    m_info[2]->setFont(m_largeFont);
    m_info[1]->setFont(m_smallFont);
    m_info[3]->setFont(m_smallFont);
    m_wizard->setGeometry(Place(s, {2, 41, 96, 58}));
    m_comm->setGeometry(Place(s, {2, 41, 96, 58}));
    m_envPanel->setGeometry(Place(s, {2, 1, 26, 38}));
    m_envPanel->setFont(m_largeFont);
    for (int i = 0; i < 5; ++i) {
        m_envLabels[size_t(i)]->setGeometry(Place(s, {3, 9 + 5 * i, 15, 3}));
        m_envValues[size_t(i)]->setGeometry(Place(s, {18, 9 + 5 * i, 8, 3}));
        m_envLabels[size_t(i)]->setFont(m_smallFont);
        FitValue(i);
    }
    m_gauge->setGeometry(Place(s, {30, 1, 68, 18}));
    for (int g = 0; g < P::kGroupCount; ++g)
        m_groups[size_t(g)]->setGeometry(Place(s, kGroupBoxes[g]));
    for (int b = 0; b < P::kButtonCount; ++b) {
        m_radios[size_t(b)]->setGeometry(Place(s, kRadioBoxes[b]));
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
    for (int i = 0; i < 5; ++i) {
        m_envValues[size_t(i)]->setText(ToQString(texts[size_t(i)]));
        FitValue(i);
    }
}

void COrvaneViewLaser1D::FitValue(int field) {
    CColorStatic* value = m_envValues[size_t(field)];
    // The narrow value fields take a smaller font rather than cut the number off.
    QFont font = m_smallFont;
    const int room = value->width() - 4;
    for (int px = QFontInfo(font).pixelSize();
         px > 6 && QFontMetrics(font).horizontalAdvance(value->text()) > room;)
        font.setPixelSize(--px);
    value->setFont(font);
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
    m_info[3]->setText(ToQString(text));
}

void COrvaneViewLaser1D::SetupGauge(const CLaser1DDisplay::Gauge& gauge) {
    m_gauge->SetTitle(gauge.title, gauge.unit);
    m_gauge->SetAccuracy(gauge.readingDecimals, gauge.rangeDecimals);
    m_gauge->SetRange(-gauge.range, gauge.range, true);
}

void COrvaneViewLaser1D::ButtonsChanged() {
    for (int b = 0; b < P::kButtonCount; ++b) {
        const P::ButtonState& state = m_presenter.State(P::Button(b));
        m_radios[size_t(b)]->setChecked(state.checked);
        m_radios[size_t(b)]->setEnabled(state.enabled);
    }
    for (int g = 0; g < P::kGroupCount; ++g)
        m_groups[size_t(g)]->setTitle(ToQString(m_presenter.GroupText(P::Group(g))));
}

void COrvaneViewLaser1D::InfoAreaChanged() {
    const P::InfoMode mode = m_presenter.Mode();
    const bool info = mode == P::kInfoSystem;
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

QString COrvaneViewLaser1D::StatusText() const {
    return m_info[3]->text();
}
int COrvaneViewLaser1D::TimerInterval(int timer) const {
    return m_timers[size_t(timer - 1)].interval();
}

// ---- messages ----

void COrvaneViewLaser1D::OnAlignWizStart(const fw::Message& message) {
    const CAlign1dRequest* request = fw::msg::Get<fw::msg::kAlign1dStart>(message);
    if (!request)
        return;
    m_wizard->AlignAxis(&request->calTemplate, &request->axis);
    m_presenter.AlignmentStarted(m_document.GetDisplayDataType(), request->axis);
}

void COrvaneViewLaser1D::OnAlignWizFinish(const fw::Message& message) {
    if (m_links.frame)
        m_links.frame->Send(message);
    m_presenter.AlignmentFinished();
}

void COrvaneViewLaser1D::OnAlignWizAbort(const fw::Message& message) {
    m_wizard->OnAlignWizAbort();
    if (m_links.frame)
        m_links.frame->Send(message);
    m_presenter.AlignmentAborted();
}

CDataPage1dKeys* COrvaneViewLaser1D::DataPage() const {
    return m_document.GetWizard1d() && m_links.dataPage ? m_links.dataPage() : nullptr;
}

void COrvaneViewLaser1D::OnJogKey(uint32_t id) {
    namespace msg = fw::msg;
    CDataPage1dKeys* page = DataPage();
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
    const bool print = id == msg::kJogKeyPrint;
    if (m_presenter.Aligning())
        print ? m_wizard->SetCmmKeyPrint() : m_wizard->SetCmmKeyToggle();
    else if (!page->IsCollecting())
        print ? page->SetCmmKeyPrint() : page->SetCmmKeyToggle();
}

std::vector<fw::qt::FrameSubscription> COrvaneViewLaser1D::FrameMessages() const {
    namespace msg = fw::msg;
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
    return 0;
}

// ---- commands ----

bool COrvaneViewLaser1D::OnUpdateCommand(fw::qt::CommandUi& ui) {
    switch (ui.Id()) {
    case cmd::kToggleCommLog:
        ui.Enable(m_presenter.CommLogAvailable());
        ui.SetCheck(m_presenter.Mode() == P::kInfoCommLog);
        return true;
    case cmd::kSystemInfo:
        ui.Enable();
        ui.SetCheck(m_presenter.Mode() == P::kInfoSystem);
        return true;
    case cmd::kClearCommLog:
        ui.Enable();
        return true;
    default:
        return false;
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
    case cmd::kClearCommLog:
        m_comm->Clear();
        return true;
    default:
        return false;
    }
}

void COrvaneViewLaser1D::OnUpdate(CDocumentView*, int) {}
