/*
 * Shows the steps of a 1-D alignment held in a CAlignment1d: an instruction page per wizard step,
 * the CMM actions, and a status bar. AlignAxis starts the alignment and shows page 0; Next and
 * Back move m_step, and SetWizardStep loads that step's page file, finishing the wizard once no
 * page is left. A move begins in OnAction, then a timer calls OnPoll until the alignment reports
 * it done or the operator aborts the wait, and EndAction releases the buttons. While m_busy is
 * set, Next, Back, the actions and the toggle key do nothing.
 */
#include "runs/ui/AlignWiz1d.h"

#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/qt/QtText.h"
#include "widgets/ColorStatic.h"
#include "widgets/FitText.h"
#include "widgets/PercentPlace.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>

namespace {

// Pixels taken off the bottom of the widget for the status panes, in both the layout and the
// landscape test.
constexpr int kStatusBarHeight = 20;

} // namespace

CAlignWiz1d::CAlignWiz1d(CEquipmentMgr* equipment, const COrvaneDoc& document, fw::MessageSink& owner,
                         QWidget* parent)
    : QWidget(parent), m_steps(equipment, document), m_owner(owner) {
    setAutoFillBackground(true);
    m_next = new QPushButton("Next >>", this);
    m_back = new QPushButton("<< Back", this);
    m_finish = new QPushButton("Finish", this);
    m_title = new CColorStatic({}, this, Rgb{192, 192, 192});
    m_title->setFrameShape(QFrame::Panel);
    m_title->setFrameShadow(QFrame::Sunken);
    m_title->setAlignment(Qt::AlignCenter);
    m_moveStart = new QPushButton("Move Start", this);
    m_moveEnd = new QPushButton("Move End", this);
    m_reset = new QPushButton("Reset", this);
    m_abort = new QPushButton("Abort", this);
    m_abort->setToolTip("Stop waiting for the CMM");
    // Shown only while a move is polled; EndAction and OnAlignWizAbort hide it again.
    m_abort->hide();
    m_browser = new QTextBrowser(this);
    m_browser->setOpenLinks(false);
    for (int i = 0; i < 3; ++i) {
        m_statusPanes[i] = new QLabel(this);
        m_statusPanes[i]->setFrameShape(QFrame::Panel);
        m_statusPanes[i]->setFrameShadow(QFrame::Sunken);
    }
    // Pane 2 is the one ShowStatus writes the alignment's status into.
    m_statusPanes[2]->setText("System Ready");

    QFont buttonFont("MS Sans Serif");
    buttonFont.setPointSize(8);
    for (QPushButton* b : {m_moveStart, m_moveEnd, m_reset, m_next, m_back})
        b->setFont(buttonFont);
    QFont titleFont("Calibri");
    titleFont.setPointSize(12);
    // Kept apart from the title's own font as the font FitTexts fits the title from.
    m_titleFont = titleFont;
    m_title->setFont(titleFont);

    connect(m_next, &QPushButton::clicked, this, [this] { OnNext(); });
    connect(m_back, &QPushButton::clicked, this, [this] { OnBack(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { OnButtonFinish(); });
    connect(m_moveStart, &QPushButton::clicked, this, [this] { OnAction(CAlignment1d::kMoveStart); });
    connect(m_reset, &QPushButton::clicked, this, [this] { OnAction(CAlignment1d::kReset); });
    connect(m_moveEnd, &QPushButton::clicked, this, [this] { OnAction(CAlignment1d::kMoveEnd); });
    connect(m_abort, &QPushButton::clicked, this, [this] { OnAbortWait(); });
    // SetPollInterval can replace this interval afterwards.
    m_poll.setInterval(CAlignment1d::kPollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { OnPoll(); });
    UpdateButtons();
}

// Any action other than kMoveStart and kReset maps to the Move End button.
QPushButton* CAlignWiz1d::ActionButton(int action) const {
    switch (action) {
    case CAlignment1d::kMoveStart:
        return m_moveStart;
    case CAlignment1d::kReset:
        return m_reset;
    default:
        return m_moveEnd;
    }
}

QString CAlignWiz1d::StatusText() const {
    return m_statusPanes[2]->text();
}
QString CAlignWiz1d::TitleText() const {
    return m_title->text();
}

void CAlignWiz1d::AlignAxis(const CCmmCalibrationTemplate* calTemplate, const CAxisData* axis) {
    if (!calTemplate || !axis)
        return;
    m_steps.AlignAxis(*calTemplate, *axis);
    m_step = 0;
    m_busy = false;
    // The layout is redone because the new axis may change StraightnessMode, which swaps the Move
    // Start and Move End places.
    resizeEvent(nullptr);
    UpdateButtons();
    SetWizardStep(0);
}

// Step 0 is titled "Step 1". When PageFile has nothing for the step, such as Next on the last
// page, the wizard finishes; m_step has already been advanced by then.
void CAlignWiz1d::SetWizardStep(unsigned step) {
    m_busy = true;
    const std::optional<std::string> file = m_steps.PageFile(step);
    if (!file) {
        m_busy = false;
        OnButtonFinish();
        return;
    }
    m_page = fw::qt::ToQPath(*file);
    m_browser->setSource(QUrl::fromLocalFile(m_page));
    m_title->setText(QString("Step %1").arg(step + 1));
    FitTexts();
    m_busy = false;
}

void CAlignWiz1d::OnNext() {
    if (m_busy || !m_steps.Active())
        return;
    // Pre-incremented, so m_step names the page being shown.
    SetWizardStep(++m_step);
}

void CAlignWiz1d::OnBack() {
    // The zero check keeps the unsigned step from wrapping below the first page.
    if (m_busy || !m_steps.Active() || m_step == 0)
        return;
    SetWizardStep(--m_step);
}

void CAlignWiz1d::OnAction(int action) {
    if (m_busy || !m_steps.Active())
        return;
    // Reset acts at once: no move is polled and the Abort button is not shown.
    if (action == CAlignment1d::kReset) {
        m_steps.Reset();
        UpdateButtons();
        return;
    }
    m_busy = true;
    // When no move could begin, nothing is polled and the buttons are released.
    if (!m_steps.BeginMove(CAlignment1d::Action(action))) {
        m_busy = false;
        return;
    }
    ShowStatus();
    m_abort->show();
    m_poll.start();
    // Polled once at once, so a move that is already over ends without waiting a whole interval.
    OnPoll();
}

void CAlignWiz1d::OnPoll() {
    // The move ends when the alignment no longer moves or Tick reports kDone; otherwise only the
    // status is refreshed.
    if (!m_steps.Moving() || m_steps.Tick() == CAlignment1d::Poll::kDone)
        EndAction();
    else
        ShowStatus();
}

void CAlignWiz1d::OnAbortWait() {
    m_steps.AbortWait();
    EndAction();
}

void CAlignWiz1d::EndAction() {
    // The timer is stopped first so that no further tick polls a move that has ended.
    m_poll.stop();
    m_abort->hide();
    m_busy = false;
    ShowStatus();
    UpdateButtons();
}

void CAlignWiz1d::ShowStatus() {
    m_statusPanes[2]->setText(fw::qt::ToQString(m_steps.StatusText()));
    FitTexts();
}

void CAlignWiz1d::FitTexts() {
    FitTextToWidth(m_title, m_titleFont);
    for (QLabel* pane : m_statusPanes)
        FitTextToWidth(pane, font());
}

void CAlignWiz1d::UpdateButtons() {
    // The selected action's button becomes the default and gets the arrow icon and a bold font;
    // the other two lose all three.
    const QIcon selected = style()->standardIcon(QStyle::SP_ArrowRight);
    for (int action : {CAlignment1d::kMoveStart, CAlignment1d::kReset, CAlignment1d::kMoveEnd}) {
        QPushButton* b = ActionButton(action);
        const bool on = action == m_steps.SelectedAction();
        b->setDefault(on);
        b->setIcon(on ? selected : QIcon());
        QFont f = b->font();
        f.setBold(on);
        b->setFont(f);
    }
}

void CAlignWiz1d::SetCmmKeyDone() {
    // Goes through OnAction, so the busy and active checks apply to the jog box as well.
    OnAction(m_steps.SelectedAction());
}
void CAlignWiz1d::SetCmmKeyPrint() {
    OnNext();
}

void CAlignWiz1d::SetCmmKeyToggle() {
    // The selection does not change while a move or a page load is under way.
    if (m_busy)
        return;
    m_steps.Toggle();
    UpdateButtons();
}

void CAlignWiz1d::OnAlignWizAbort() {
    m_poll.stop();
    m_abort->hide();
    m_busy = false;
    m_steps.Clear();
}

void CAlignWiz1d::OnButtonFinish() {
    // An alignment with no owner open finishes silently: nothing is cleared and nothing is posted.
    if (!m_steps.OwnerOpen())
        return;
    OnAlignWizAbort();
    m_owner.Post(fw::msg::kAlign1dFinished);
}

// Closing the window counts as Finish.
void CAlignWiz1d::closeEvent(QCloseEvent* event) {
    OnButtonFinish();
    QWidget::closeEvent(event);
}

void CAlignWiz1d::resizeEvent(QResizeEvent*) {
    const int w = width();
    const int h = height() - kStatusBarHeight;
    // Controls are placed only in landscape; in portrait they keep their last geometry.
    if (w > h) {
        const bool straightness = m_steps.StraightnessMode();
        const int bx = PercentOf(w, 2), bw = PercentOf(w, 13), bh = PercentOf(h, 12);
        m_reset->setGeometry(bx, PercentOf(h, 44), bw, bh);
        // In straightness mode Move Start sits low (71 %) and Move End high (17 %); otherwise the
        // other way round.
        m_moveStart->setGeometry(bx, PercentOf(h, straightness ? 71 : 17), bw, bh);
        m_moveEnd->setGeometry(bx, PercentOf(h, straightness ? 17 : 71), bw, bh);
        m_browser->setGeometry(PercentOf(w, 17), PercentOf(h, 1), PercentOf(w, 73), PercentOf(h, 99));
        const int rx = PercentOf(w, 91), rw = PercentOf(w, 8), rh = PercentOf(h, 10);
        m_back->setGeometry(rx, PercentOf(h, 12), rw, rh);
        m_next->setGeometry(rx, PercentOf(h, 34), rw, rh);
        m_finish->setGeometry(rx, PercentOf(h, 56), rw, rh);
        m_title->setGeometry(rx, PercentOf(h, 78), rw, rh);
        m_abort->setGeometry(bx, PercentOf(h, 88), bw, PercentOf(h, 10));
    }
    const int y = height() - kStatusBarHeight;
    m_statusPanes[0]->setGeometry(0, y, 210, kStatusBarHeight);
    m_statusPanes[1]->setGeometry(210, y, 72, kStatusBarHeight);
    // Fixed panes of 210 and 72 px; the third takes the rest, for example 718 px at a width of
    // 1000, and never less than zero.
    m_statusPanes[2]->setGeometry(282, y, std::max(0, w - 282), kStatusBarHeight);
    FitTexts();
}
