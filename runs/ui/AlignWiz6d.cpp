/*
 * Shows a 6-D alignment held in a CAlignment6d beside a 2-D position monitor: instructions, a
 * title, Next and Stop, a busy bar and three status panes. The alignment is given this widget and
 * tells it of each change, of its end and of its abort; Changed copies the alignment's texts into
 * the controls and passes CMM activity on to the owner. Each entry into the alignment is followed
 * by OnPoll, which keeps the poll timer and the Stop button running only while an action runs. A
 * second timer repeats the alignment test while it is idle. Right-clicking the monitor builds a
 * fresh menu, whose commands arrive queued at OnCommand.
 */
#include "runs/ui/AlignWiz6d.h"

#include "app/CommandIds.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/StringRC.h"
#include "framework/qt/QtText.h"
#include "framework/qt/QueuedCommand.h"
#include "runs/ui/PosMonitor2D.h"
#include "widgets/ColorStatic.h"
#include "widgets/FitText.h"
#include "widgets/PercentPlace.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using fw::qt::ToQString;
using Action = CAlignment6d::Action;

namespace {

// Pixels taken off the bottom for the status panes; the same value places them and the painted
// band.
constexpr int kStatusBarHeight = 20;
// The main window's status pane of the CMM.
constexpr int kCmmPane = 1;

struct Zoom {
    unsigned id;
    int percent;
    const char* text;
};
// Both the menu and the two command handlers look zooms up by id in this table; the 200, 300 and
// 400 % entries take the ids that follow kMonitorZoom100.
constexpr Zoom kZooms[] = {{cmd::kMonitorZoom10, 10, "10 %"},        {cmd::kMonitorZoom50, 50, "50 %"},
                           {cmd::kMonitorZoom100, 100, "100 %"},     {cmd::kMonitorZoom100 + 1, 200, "200 %"},
                           {cmd::kMonitorZoom100 + 2, 300, "300 %"}, {cmd::kMonitorZoom100 + 3, 400, "400 %"},
                           {cmd::kMonitorZoom500, 500, "500 %"}};

// The choice ids must be consecutive and in the order of the menu texts: the offset from
// kAlignChooseXPositive is the choice index.
bool IsChoice(unsigned id) {
    return id >= cmd::kAlignChooseXPositive && id <= cmd::kAlignChooseZFromYNegative;
}

} // namespace

CAlignWiz6d::CAlignWiz6d(CEquipmentMgr* equipment, const COrvaneDoc& document, fw::MessageSink& owner,
                         QWidget* parent)
    : QWidget(parent), m_owner(owner) {
    setAutoFillBackground(true);
    m_monitor = new CPosMonitor2D(this);
    // The monitor must exist first, because the alignment is built on the monitor's model.
    m_steps = std::make_unique<CAlignment6d>(equipment, document, m_monitor->Model(), *this);
    m_monitor->SetMenuHandler([this](const QPoint& at) { ShowMenu(at); });

    m_next = new QPushButton("Next", this);
    QFont buttonFont("MS Sans Serif");
    buttonFont.setPointSize(12);
    m_next->setFont(buttonFont);
    m_stop = new QPushButton("Stop", this);
    m_stop->setToolTip("Stop waiting for the CMM");
    // Shown by OnPoll only while an action runs.
    m_stop->hide();
    m_title = new CColorStatic({}, this, Rgb{192, 192, 192});
    m_title->setAlignment(Qt::AlignCenter);
    m_instructions = new QPlainTextEdit(this);
    m_instructions->setReadOnly(true);
    m_instructions->setFrameShape(QFrame::StyledPanel);
    m_instructions->setFrameShadow(QFrame::Sunken);
    QFont textFont("Calibri");
    textFont.setPointSize(12);
    m_instructions->setFont(textFont);
    m_titleFont = textFont;
    m_title->setFont(textFont);
    // The CMM's movement shows as a running bar where the program once played its film.
    m_animation = new QProgressBar(this);
    // A 0..0 range makes the bar an indeterminate busy indicator.
    m_animation->setRange(0, 0);
    m_animation->setTextVisible(false);
    m_animation->hide();
    for (QLabel*& pane : m_panes) {
        pane = new QLabel(this);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
    }

    connect(m_next, &QPushButton::clicked, this, [this] { SetNextWizardStep(); });
    // Stop only asks the action to end; the button hides on the next poll that finds nothing
    // running.
    connect(m_stop, &QPushButton::clicked, this, [this] { m_steps->AbortAction(); });
    m_poll.setInterval(CAlignment6d::kPollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { OnPoll(); });
    m_test.setInterval(CAlignment6d::kTestIntervalMs);
    connect(&m_test, &QTimer::timeout, this, [this] {
        // The test runs only while an alignment is active and no action is busy.
        if (m_steps->Active() && !m_steps->Busy())
            m_steps->IsAligned();
    });
    // Fills the texts and panes from the alignment's initial state.
    Changed();
}

CAlignWiz6d::~CAlignWiz6d() {
    // Both timers are stopped so that no timeout reaches the alignment while the widget is torn
    // down.
    m_poll.stop();
    m_test.stop();
}

QString CAlignWiz6d::TitleText() const {
    return m_title->text();
}
QString CAlignWiz6d::InstructionText() const {
    return m_instructions->toPlainText();
}
QString CAlignWiz6d::StatusText(int pane) const {
    // pane is not checked; only 0 to 2 are laid out.
    return m_panes[size_t(pane)]->text();
}

void CAlignWiz6d::AlignAxis(const CCmmCalibrationTemplate& calTemplate, const CAxisData& axis) {
    m_steps->AlignAxis(calTemplate, axis);
    // OnPoll follows each entry so that an action the call started is polled and one it ended
    // stops the timer.
    OnPoll();
}

void CAlignWiz6d::SetNextWizardStep() {
    m_steps->SetNextWizardStep();
    OnPoll();
}

void CAlignWiz6d::OnAlignmentAbort() {
    m_steps->Abort();
    OnPoll();
}

void CAlignWiz6d::StartAction(Action action) {
    m_steps->Start(action);
    OnPoll();
}

void CAlignWiz6d::OnPoll() {
    if (m_steps->Running() == Action::kNone || m_steps->Tick() == CAlignment6d::Poll::kDone) {
        m_poll.stop();
        m_stop->hide();
    } else {
        // A running timer is not restarted: QTimer::start would restart its interval on every
        // poll.
        if (!m_poll.isActive())
            m_poll.start();
        m_stop->show();
    }
}

// ---- what the alignment tells the window ----

void CAlignWiz6d::Changed() {
    const CAlignment6d& s = *m_steps;
    m_title->setText(ToQString(s.Title()));
    // Replaced only when it differs, since setPlainText resets the scroll position and cursor on
    // each change.
    if (m_instructions->toPlainText() != ToQString(s.Instruction()))
        m_instructions->setPlainText(ToQString(s.Instruction()));
    m_next->setText(ToQString(s.NextText()));
    m_next->setEnabled(s.NextEnabled());
    m_animation->setVisible(s.Animating());
    // Pane 0 shows the current axis choice, pane 1 whether the axis is aligned, pane 2 the status.
    m_panes[0]->setText(ToQString(CAlignment6d::AxisIndicator(s.Current())));
    m_panes[1]->setText(ToQString(s.AlignedIndicator()));
    m_panes[2]->setText(ToQString(s.StatusText()));
    FitTexts();
    TellCmmPane();
}

void CAlignWiz6d::TellCmmPane() {
    const std::string activity = m_steps->CmmActivity();
    // The owner hears only a change of activity, not every Changed call.
    if (activity == m_cmmActivity)
        return;
    m_cmmActivity = activity;
    // The main window's CMM pane, as a run's moves tell it, through the owner.
    const std::string text = activity.empty() ? m_steps->CmmState() : activity;
    // Sent rather than posted, so the CMM pane is updated before this call returns.
    m_owner.Send(fw::msg::Make<fw::msg::kRunStatusText>(kCmmPane, 0, CStringRC(text)));
}

void CAlignWiz6d::FitTexts() {
    // Each size tried loads a font; a hidden wizard is fitted when it is shown.
    if (!isVisible())
        return;
    FitTextToWidth(m_title, m_titleFont);
    for (QLabel* pane : m_panes)
        FitTextToWidth(pane, font());
}

void CAlignWiz6d::SetTestTimer(bool on) {
    if (on)
        m_test.start();
    else
        m_test.stop();
}

void CAlignWiz6d::Finished(const CAxisData& aligned) {
    // Posted: the owner handles the end after the alignment's current call has returned.
    m_owner.Post(fw::msg::Make<fw::msg::kAlign6dFinished>(0, 0, aligned));
}

void CAlignWiz6d::Aborted() {
    m_owner.Post(fw::Message{fw::msg::kAlign6dAborted, 0, 0, {}});
}

// ---- the monitor's menu ----

QMenu* CAlignWiz6d::CreateMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    // Each item takes its enabled and checked state from OnUpdateCommand once, as the menu is
    // built; an item is made checkable only when it is checked.
    const auto add = [this](QMenu* m, unsigned id, const char* text) {
        QAction* a = m->addAction(text);
        fw::qt::CommandUi ui(id);
        OnUpdateCommand(ui);
        a->setEnabled(ui.Enabled());
        a->setCheckable(ui.Checked());
        a->setChecked(ui.Checked());
        // A move to the initial position waits for the CMM, and the menu deletes itself as it closes.
        fw::qt::ConnectQueued(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    add(menu, cmd::kAlignAutoDetect, "&Auto Detect..!");
    QMenu* axes = menu->addMenu("Axis of Alignment");
    static const char* choices[] = {"X - Axis Positive",        "X - Axis Negative",
                                    "Y - Axis Positive",        "Y - Axis Negative",
                                    "Z - Axis from X Positive", "Z - Axis from X Negative",
                                    "Z - Axis from Y Positive", "Z - Axis from Y Negative"};
    // kChoiceCount must not exceed the eight texts in choices.
    for (unsigned i = 0; i < CAlignment6d::kChoiceCount; ++i)
        add(axes, cmd::kAlignChooseXPositive + i, choices[i]);
    menu->addSeparator();
    add(menu, cmd::kAlignCorrectTranslations, "Correct &Translations..!");
    add(menu, cmd::kAlignCorrectRotation, "Correct &Rotation..!");
    add(menu, cmd::kAlignMoveToInitPos, "&Move To Initial Position..!");
    menu->addSeparator();
    QMenu* zoom = menu->addMenu("Zoom");
    for (const Zoom& z : kZooms)
        add(zoom, z.id, z.text);
    menu->addSeparator();
    add(menu, cmd::kAlignAbort, "Abort");
    return menu;
}

void CAlignWiz6d::ShowMenu(const QPoint& global) {
    QMenu* menu = CreateMenu(this);
    // The popup does not block, so the menu frees itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

bool CAlignWiz6d::OnUpdateCommand(fw::qt::CommandUi& ui) {
    CAlignment6d& s = *m_steps;
    const unsigned id = ui.Id();
    // The monitor's own commands first.
    for (const Zoom& z : kZooms)
        if (z.id == id) {
            ui.Enable();
            // A zoom item is checked when the monitor's zoom equals its percent.
            ui.SetCheck(m_monitor->Model().Zoom() == z.percent);
            return true;
        }
    if (IsChoice(id)) {
        const int choice = int(id - cmd::kAlignChooseXPositive);
        ui.Enable(s.CanChoose(choice));
        ui.SetCheck(s.IsChosen(choice));
        return true;
    }
    switch (id) {
    case cmd::kAlignAutoDetect:
        ui.Enable(s.CanAutoDetect());
        return true;
    case cmd::kAlignCorrectTranslations:
        ui.Enable(s.CanTranslate());
        return true;
    case cmd::kAlignCorrectRotation:
        ui.Enable(s.CanRotate());
        return true;
    case cmd::kAlignMoveToInitPos:
        ui.Enable(s.CanMoveToInitPos());
        return true;
    case cmd::kAlignAbort:
        // Abort needs an active alignment as well as CanAbort.
        ui.Enable(s.Active() && s.CanAbort());
        return true;
    default:
        // Ids outside this menu are left to other handlers.
        return false;
    }
}

bool CAlignWiz6d::OnCommand(unsigned id) {
    for (const Zoom& z : kZooms)
        if (z.id == id) {
            m_monitor->Model().SetZoomFactor(z.percent);
            return true;
        }
    if (IsChoice(id)) {
        m_steps->Choose(int(id - cmd::kAlignChooseXPositive));
        return true;
    }
    switch (id) {
    case cmd::kAlignAutoDetect:
        StartAction(Action::kAutoDetect);
        return true;
    case cmd::kAlignCorrectTranslations:
        StartAction(Action::kTranslations);
        return true;
    case cmd::kAlignCorrectRotation:
        StartAction(Action::kRotation);
        return true;
    case cmd::kAlignMoveToInitPos:
        StartAction(Action::kMoveToInitPos);
        return true;
    case cmd::kAlignAbort:
        // Rechecked because the queued command can arrive after the state that enabled the item
        // has changed.
        if (m_steps->CanAbort())
            OnAlignmentAbort();
        return true;
    default:
        return false;
    }
}

// ---- layout ----

void CAlignWiz6d::resizeEvent(QResizeEvent*) {
    const int w = width();
    const int h = height() - kStatusBarHeight;
    // In landscape the monitor is a square of the widget's height at the left, and the other
    // controls share the remaining width: a column starting 2 % into it and 96 % of it wide, for
    // example at 1200 by 600 a remainder of 620 px and a column about 595 px wide.
    if (w > h) {
        m_monitor->setGeometry(0, 0, h, h);
        const int m = h + PercentOf(w - h, 2), p = PercentOf(w - h, 96);
        m_instructions->setGeometry(m, PercentOf(h, 10), p, PercentOf(h, 78));
        m_animation->setGeometry(m + 2, PercentOf(h, 80) - 2, p - 4, PercentOf(h, 8));
        m_title->setGeometry(m, PercentOf(h, 90), PercentOf(p, 45), PercentOf(h, 8));
        m_next->setGeometry(m + PercentOf(p, 55), PercentOf(h, 90), PercentOf(p, 45), PercentOf(h, 8));
        m_stop->setGeometry(m + PercentOf(p, 55), PercentOf(h, 1), PercentOf(p, 45), PercentOf(h, 8));
    } else {
        // In portrait only the monitor is placed, as large a square as fits.
        m_monitor->setGeometry(0, 0, w, std::min(w, h));
    }
    const int y = height() - kStatusBarHeight;
    m_panes[0]->setGeometry(0, y, 260, kStatusBarHeight);
    m_panes[1]->setGeometry(260, y, 100, kStatusBarHeight);
    // Fixed panes of 260 and 100 px; the third takes the rest, never less than zero.
    m_panes[2]->setGeometry(360, y, std::max(0, w - 360), kStatusBarHeight);
    FitTexts();
}

void CAlignWiz6d::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitTexts();
}

void CAlignWiz6d::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The band above the instructions carries the program's banner colours.
    const int h = height() - kStatusBarHeight;
    // Painted only in landscape, where the column that the band spans exists.
    if (width() <= h)
        return;
    const int m = h + PercentOf(width() - h, 2);
    QPainter p(this);
    QLinearGradient band(m, 0, width(), 0);
    band.setColorAt(0.0, QColor(0, 64, 128));
    band.setColorAt(1.0, QColor(160, 200, 230));
    // The band spans the instruction column's width, over 1 % to 9 % of the height, the same band
    // that Stop occupies at its right.
    p.fillRect(QRect(m, PercentOf(h, 1), PercentOf(width() - h, 96), PercentOf(h, 8)), band);
}
