/*
 * Base widget for the laser monitors: it builds the information panel, an environment panel with
 * one label and one value field per row, the CMM communication window, gauges in a fixed colour
 * scheme and the poll timers. A subclass calls the Create functions once, then on each resize
 * ResizeFonts before PlaceEnvironment and PlaceInfo, since those apply m_largeFont and
 * m_smallFont. Statics and gauges are Qt children of the view; the timers are owned through
 * m_timers.
 */
#include "views/LaserMonitorView.h"

#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "equipment/EquipmentMgr.h"
#include "framework/qt/CommandUi.h"
#include "framework/qt/QtText.h"
#include "views/EnvironmentTitle.h"
#include "widgets/ColorStatic.h"
#include "widgets/FitText.h"
#include "widgets/SensorCtrl.h"
#include "widgets/WndCmmComm.h"

#include <algorithm>

using fw::qt::ToQString;

namespace {

// The static is parented to the given widget, which deletes it with itself; edge adds the sunken
// frame used for the two panels.
CColorStatic* Static(QWidget* parent, Rgb background, bool edge = false) {
    auto* s = new CColorStatic({}, parent, background, {0, 0, 0});
    if (edge) {
        s->setFrameShape(QFrame::Panel);
        s->setFrameShadow(QFrame::Sunken);
    }
    return s;
}

} // namespace

CLaserMonitorView::CLaserMonitorView(COrvaneDoc& document, CEquipmentMgr* equipment, QWidget* parent)
    : QWidget(parent), m_document(document), m_equipment(equipment) {
    setAutoFillBackground(true);
}

CLaserMonitorView::~CLaserMonitorView() {
    for (auto& t : m_timers)
        t->stop();
    // Detaching leaves the comm window no pointer into the CMM controller's log list once the view
    // is gone.
    if (m_comm)
        m_comm->AssociateList(nullptr);
}

void CLaserMonitorView::OnUpdate(CDocumentView*, int) {}

void CLaserMonitorView::CreateInfoAndEnvironment(const std::vector<const char*>& envLabels) {
    m_infoPanel = Static(this, kGrey, true);
    // Statics 1 and 3 hold the info and status texts, which may run over several lines, so they
    // wrap from the top left; 0 and 2 are labels.
    for (CColorStatic*& s : m_info)
        s = Static(this, kGrey);
    for (int i : {1, 3}) {
        m_info[size_t(i)]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_info[size_t(i)]->setWordWrap(true);
    }
    m_envPanel = Static(this, kGrey, true);
    m_envPanel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // One label and one value field per envLabels entry, so the two vectors stay the same length,
    // which PlaceEnvironment relies on.
    for (size_t i = 0; i < envLabels.size(); ++i)
        m_envLabels.push_back(Static(this, kGrey));
    for (size_t i = 0; i < envLabels.size(); ++i) {
        m_envValues.push_back(Static(this, kWhite));
        m_envValues.back()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The texts of the initial update.
    m_info[2]->setText("System Status:");
    m_envPanel->setText(ToQString(EnvironmentTitle(false)));
    for (size_t i = 0; i < envLabels.size(); ++i)
        m_envLabels[i]->setText(envLabels[i]);
}

void CLaserMonitorView::CreateCommWindow() {
    m_comm = new CWndCmmComm(cmd::kClearCommLog, this);
    // Without a CMM controller the window gets no list to show.
    if (CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr)
        m_comm->AssociateList(&cmm->GetListCommLog());
    connect(m_comm, &CWndCmmComm::Command, this, [this](unsigned id) { OnCommand(id); });
}

CSensorCtrl* CLaserMonitorView::CreateGauge(int controlId) {
    auto* gauge = new CSensorCtrl(
        this, controlId, CSensorModel::kReadingOnly | CSensorModel::kIntensityBar | CSensorModel::kRangeBar);
    gauge->SetBkColor(kBlack);
    gauge->SetControlsColor({0, 255, 0});
    gauge->SetRangeColor(kWhite, {255, 255, 0});
    gauge->SetIntensityColor({255, 0, 0}, {0, 255, 255}, kWhite);
    return gauge;
}

void CLaserMonitorView::ApplyGaugeSetup(CSensorCtrl* gauge, const LaserGaugeSetup& setup) {
    gauge->SetTitle(setup.title, setup.unit);
    gauge->SetAccuracy(setup.readingDecimals, setup.rangeDecimals);
    gauge->SetRange(-setup.range, setup.range, true);
}

void CLaserMonitorView::StartTimers(const std::vector<int>& intervals,
                                    const std::function<void(int)>& onTimer) {
    for (size_t t = 0; t < intervals.size(); ++t) {
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(intervals[t]);
        // Ids start at 1, so intervals {500, 3000} deliver ids 1 and 2; onTimer is copied into
        // each connection and need not outlive this call.
        const int id = int(t) + 1;
        connect(timer.get(), &QTimer::timeout, this, [onTimer, id] { onTimer(id); });
        timer->start();
        m_timers.push_back(std::move(timer));
    }
}

int CLaserMonitorView::TimerInterval(int timer) const {
    // timer is 1-based and unchecked: 0 or a number above the count of started timers is out of
    // range.
    return m_timers[size_t(timer - 1)]->interval();
}

// ---- layout ----

QStringList CLaserMonitorView::FontFamilies() {
    return {QStringLiteral("Calibri"), QStringLiteral("MS Sans Serif")};
}

void CLaserMonitorView::ResizeFonts(const QSize& s) {
    const QStringList families = FontFamilies();
    // The fonts are rebuilt from their point sizes on each call, so enlarging the window restores
    // them.
    m_largeFont = QFont(families[0]);
    m_largeFont.setPointSize(20);
    m_smallFont = QFont(families[1]);
    m_smallFont.setPointSize(11);
    // The fonts shrink with a small window rather than spill out of their fields.
    const int rowHeight = std::max(8, s.height() * 3 / 100);
    if (QFontMetrics(m_smallFont).height() > rowHeight)
        m_smallFont.setPixelSize(std::max(6, rowHeight * 3 / 4));
    const int labelHeight = std::max(10, s.height() * 5 / 100);
    if (QFontMetrics(m_largeFont).height() > labelHeight)
        m_largeFont.setPixelSize(std::max(8, labelHeight * 3 / 4));
}

void CLaserMonitorView::PlaceInfo(const QSize& s, PercentBox panel,
                                  const std::array<PercentBox, 4>& statics) {
    m_infoPanel->setGeometry(PlaceInPercent(s, panel));
    for (size_t i = 0; i < 4; ++i) {
        m_info[i]->setGeometry(PlaceInPercent(s, statics[i]));
        // Even statics are labels in the large font, odd ones their texts in the small font.
        m_info[i]->setFont(i % 2 == 0 ? m_largeFont : m_smallFont);
    }
}

void CLaserMonitorView::PlaceEnvironment(const QSize& s) {
    m_envPanel->setGeometry(PlaceInPercent(s, {2, 1, 26, 38}));
    FitTextToWidth(m_envPanel, m_largeFont);
    for (size_t i = 0; i < m_envValues.size(); ++i) {
        // Boxes are x, y, width, height in percent of the client: rows start at 9% and step 5%,
        // labels span 3–18%, values 18–26%, inside the panel's 2–28% by 1–39%.
        const int y = 9 + 5 * int(i);
        m_envLabels[i]->setGeometry(PlaceInPercent(s, {3, y, 15, 3}));
        m_envValues[i]->setGeometry(PlaceInPercent(s, {18, y, 8, 3}));
        m_envLabels[i]->setFont(m_smallFont);
        FitTextToWidth(m_envValues[i], m_smallFont);
    }
}

// ---- display ----

void CLaserMonitorView::ShowEnvironment(const std::string* texts, size_t count) {
    // Texts beyond the fields are ignored; each value is refitted because its width changed.
    for (size_t i = 0; i < count && i < m_envValues.size(); ++i) {
        m_envValues[i]->setText(ToQString(texts[i]));
        FitTextToWidth(m_envValues[i], m_smallFont);
    }
}

void CLaserMonitorView::ShowEnvironmentTitle(const std::string& title) {
    m_envPanel->setText(ToQString(title));
    FitTextToWidth(m_envPanel, m_largeFont);
}

void CLaserMonitorView::SetStatus(const std::string& text) {
    m_info[3]->setText(ToQString(text));
}

QString CLaserMonitorView::StatusText() const {
    return m_info[3]->text();
}

// ---- commands ----

bool CLaserMonitorView::OnUpdateCommLogCommand(fw::qt::CommandUi& ui) {
    // Only the Clear command is handled; false lets the caller route any other id elsewhere.
    if (ui.Id() != cmd::kClearCommLog)
        return false;
    ui.Enable();
    return true;
}

bool CLaserMonitorView::OnCommLogCommand(unsigned id) {
    if (id != cmd::kClearCommLog)
        return false;
    // CreateCommWindow must have run, as m_comm is used without a check.
    m_comm->Clear();
    return true;
}
