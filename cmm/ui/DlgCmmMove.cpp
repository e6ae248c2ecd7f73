/*
 * Builds and runs a dialog that reads a CMM's position and moves it, either to absolute
 * coordinates or by offsets, within the software limits. Build lays out one row per axis and wires
 * the signals; Initialize then shows the limits and the current speed percentages and reads the
 * position once. Every edit, every read and the end of each move run UpdateButtons, which marks
 * fields outside the limits. It enables a move button only when all three of its fields pass and
 * no move is being waited for. A move sends any changed speed percentages, starts the CMM move and
 * creates a CCmmWait, which PollWait polls on a timer until EndWait reports the outcome and reads
 * the new position.
 */
#include "cmm/ui/DlgCmmMove.h"

#include "cmm/CMMCtrl.h"
#include "cmm/CmmMoveRules.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"
#include "widgets/NumEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Axis suffixes for object names and row labels, indexed 0 to 2 like m_axes.
const char* const kAxisNames[] = {"X", "Y", "Z"};

QString Percent(int value) {
    // Width 3 keeps the labels aligned: 5 shows as "  5%", 100 as "100%".
    return fw::qt::ToQString(fw::Format("%3i%%", value));
}

// Limits, positions and targets in millimetres with the same decimals, so the columns line up.
QString Millimetres(double value) {
    return fw::qt::ToQString(fw::FormatShown("%.3f", value));
}

// Any axis index other than 0 or 1 reads Z.
float Component(const tagCMMAXES& a, int axis) {
    return axis == 0 ? a.x : axis == 1 ? a.y : a.z;
}

} // namespace

CDlgCmmMove::CDlgCmmMove(CCMMCtrl& cmm, QWidget* parent) : QDialog(parent), m_cmm(cmm) {
    setWindowTitle("CMM Move");
    Build();
    Initialize();
}

void CDlgCmmMove::Build() {
    const QPixmap warning = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16);
    // Object names get the axis letter, so "moveTo" with axis 1 becomes "moveToY"; the buttons
    // below use the bare names.
    auto named = [](QWidget* w, const char* name, int axis) {
        w->setObjectName(QString(name) + kAxisNames[axis]);
        return w;
    };
    auto* positions = new QGroupBox("Position");
    auto* grid = new QGridLayout(positions);
    int column = 1;
    // Headers start in column 1, leaving column 0 for the axis letters; the empty titles sit over
    // the warning-icon columns 6 and 8.
    for (const char* title :
         {"Minimum [mm]", "Travel", "Maximum [mm]", "Current [mm]", "Move To [mm]", "", "Move By [mm]", ""})
        grid->addWidget(new QLabel(title), 0, column++);
    auto* speeds = new QGroupBox("Speed");
    auto* speedGrid = new QGridLayout(speeds);
    speedGrid->addWidget(new QLabel("Velocity"), 0, 1, 1, 2);
    speedGrid->addWidget(new QLabel("Acceleration"), 0, 3, 1, 2);
    for (int i = 0; i < 3; ++i) {
        Axis& a = m_axes[size_t(i)];
        a.minimum = static_cast<QLabel*>(named(new QLabel, "minimum", i));
        a.maximum = static_cast<QLabel*>(named(new QLabel, "maximum", i));
        a.bar = static_cast<QProgressBar*>(named(new QProgressBar, "travel", i));
        a.bar->setRange(0, 100);
        a.bar->setTextVisible(false);
        a.position = static_cast<QLineEdit*>(named(new QLineEdit, "position", i));
        a.position->setReadOnly(true);
        for (auto [edit, icon, editName, iconName] :
             {std::tuple{&a.moveTo, &a.moveToIcon, "moveTo", "moveToIcon"},
              std::tuple{&a.moveBy, &a.moveByIcon, "moveBy", "moveByIcon"}}) {
            *edit = static_cast<CNumEdit*>(named(new CNumEdit, editName, i));
            (*edit)->EnableFloatingPoint(true);
            (*edit)->EnableNegative(true);
            (*edit)->setText(Millimetres(0.0));
            (*edit)->installEventFilter(this);
            // Each edit rechecks every button, because one field outside the limits disables its
            // move for all three axes.
            connect(*edit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
            *icon = static_cast<QLabel*>(named(new QLabel, iconName, i));
            (*icon)->setPixmap(warning);
            (*icon)->setToolTip("Outside the machine's limits");
            (*icon)->setFixedSize(16, 16);
            (*icon)->hide();
        }
        const int row = i + 1;
        grid->addWidget(new QLabel(kAxisNames[i]), row, 0);
        grid->addWidget(a.minimum, row, 1);
        grid->addWidget(a.bar, row, 2);
        grid->addWidget(a.maximum, row, 3);
        grid->addWidget(a.position, row, 4);
        grid->addWidget(a.moveTo, row, 5);
        grid->addWidget(a.moveToIcon, row, 6);
        grid->addWidget(a.moveBy, row, 7);
        grid->addWidget(a.moveByIcon, row, 8);

        for (auto [slider, text, sliderName, velocity] :
             {std::tuple{&a.velocity, &a.velocityText, "velocity", true},
              std::tuple{&a.accel, &a.accelText, "acceleration", false}}) {
            *slider = static_cast<QSlider*>(named(new QSlider(Qt::Horizontal), sliderName, i));
            (*slider)->setRange(0, 100);
            (*slider)->setTickInterval(5);
            (*slider)->setTickPosition(QSlider::TicksBelow);
            *text =
                static_cast<QLabel*>(named(new QLabel, velocity ? "velocityText" : "accelerationText", i));
            (*text)->setMinimumWidth((*text)->fontMetrics().horizontalAdvance("100%") + 4);
            // Plain copies for the lambda to capture, so it holds the widget pointers themselves.
            QSlider* s = *slider;
            QLabel* t = *text;
            const bool isVelocity = velocity;
            connect(s, &QSlider::valueChanged, this,
                    [this, s, t, isVelocity] { OnSlider(s, t, isVelocity); });
        }
        speedGrid->addWidget(new QLabel(kAxisNames[i]), row, 0);
        speedGrid->addWidget(a.velocity, row, 1);
        speedGrid->addWidget(a.velocityText, row, 2);
        speedGrid->addWidget(a.accel, row, 3);
        speedGrid->addWidget(a.accelText, row, 4);
    }
    // The travel-bar column takes the spare width.
    grid->setColumnStretch(2, 1);

    m_autoUpdate = new QCheckBox("&Auto Update");
    m_autoUpdate->setObjectName("autoUpdate");
    m_copy = new QCheckBox("Copy");
    m_copy->setObjectName("copy");
    m_read = new QPushButton("&Read");
    m_read->setObjectName("read");
    m_moveTo = new QPushButton("Move &To");
    m_moveTo->setObjectName("moveTo");
    m_moveBy = new QPushButton("Move &By");
    m_moveBy->setObjectName("moveBy");
    // With auto-default off, a focused button does not become the one that Enter presses.
    for (QPushButton* b : {m_read, m_moveTo, m_moveBy})
        b->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    auto* row = new QHBoxLayout;
    row->addWidget(m_autoUpdate);
    row->addWidget(m_copy);
    row->addStretch();
    row->addWidget(m_read);
    row->addWidget(m_moveTo);
    row->addWidget(m_moveBy);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(positions);
    layout->addWidget(speeds);
    layout->addLayout(row);
    layout->addWidget(buttons);

    m_timer = new QTimer(this);
    m_timer->setObjectName("autoUpdateTimer");
    m_timer->setInterval(kAutoUpdateMs);
    m_waitTimer = new QTimer(this);
    m_waitTimer->setObjectName("cmmWaitTimer");
    // Polls at CCmmWait's own interval.
    m_waitTimer->setInterval(int(CCmmWait::kPollMs));
    connect(m_timer, &QTimer::timeout, this, &CDlgCmmMove::OnRead);
    connect(m_waitTimer, &QTimer::timeout, this, &CDlgCmmMove::PollWait);
    connect(m_autoUpdate, &QCheckBox::toggled, this, &CDlgCmmMove::RunAutoUpdate);
    connect(m_read, &QPushButton::clicked, this, &CDlgCmmMove::OnRead);
    connect(m_moveTo, &QPushButton::clicked, this, &CDlgCmmMove::OnMoveTo);
    connect(m_moveBy, &QPushButton::clicked, this, &CDlgCmmMove::OnMoveBy);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDlgCmmMove::Initialize() {
    // Without limits every Limit is 0.0, so the limits show as 0.000 and the field checks run
    // against zero.
    m_haveLimits = m_cmm.GetLimits(m_limits, LIMITS_SOFTWARE) == CMM_READY;
    for (int i = 0; i < 3; ++i) {
        m_axes[size_t(i)].minimum->setText(Millimetres(Limit(i, false)));
        m_axes[size_t(i)].maximum->setText(Millimetres(Limit(i, true)));
    }
    tagCMMAXES maxAccel, accel, maxVel;
    // The statuses of these reads are not checked, so the percentages use whatever the CMM filled
    // in.
    m_cmm.GetMaxAccel(maxAccel.x, maxAccel.y, maxAccel.z, maxAccel.w, maxAccel.a5, maxAccel.a6);
    m_cmm.GetAccel(accel);
    m_cmm.GetMaxVel(maxVel.x, maxVel.y, maxVel.z, maxVel.w, maxVel.a5, maxVel.a6);
    tagMOVEPARAM move;
    m_cmm.GetMoveParam(move);
    // The current velocity comes from the move parameters; only X, Y and Z are used below.
    const tagCMMAXES velocity{move.x, move.y, move.z, move.w};
    for (int i = 0; i < 3; ++i) {
        Axis& a = m_axes[size_t(i)];
        // Setting a slider fires valueChanged, which runs OnSlider and marks its speed as changed;
        // that is why the flags are cleared after the loop.
        a.accel->setValue(CCmmMoveRules::PercentOf(Component(accel, i), Component(maxAccel, i)));
        a.velocity->setValue(CCmmMoveRules::PercentOf(Component(velocity, i), Component(maxVel, i)));
        a.accelText->setText(Percent(a.accel->value()));
        a.velocityText->setText(Percent(a.velocity->value()));
    }
    // Showing the start values changes nothing on the machine.
    m_velocityChanged = m_accelChanged = false;
    // Move By is checked against the position, so it is read at once.
    OnRead();
}

// Reads one axis's software limit, 0.0 for every axis when the limits could not be read; axis 2 or
// any other index gives Z.
double CDlgCmmMove::Limit(int axis, bool plus) const {
    if (!m_haveLimits)
        return 0.0;
    switch (axis) {
    case 0:
        return plus ? m_limits.xPlus : m_limits.xMinus;
    case 1:
        return plus ? m_limits.yPlus : m_limits.yMinus;
    default:
        return plus ? m_limits.zPlus : m_limits.zMinus;
    }
}

void CDlgCmmMove::OnSlider(QSlider* slider, QLabel* text, bool velocity) {
    // Shows the new percentage and only marks the change; SendSpeeds sends it before the next
    // move.
    text->setText(Percent(slider->value()));
    (velocity ? m_velocityChanged : m_accelChanged) = true;
}

void CDlgCmmMove::RunAutoUpdate(bool on) {
    // Never starts while a move is waited for; the OnRead in EndWait restarts it once the move
    // ends.
    if (on && !IsWaiting())
        m_timer->start();
    else
        m_timer->stop();
}

void CDlgCmmMove::OnRead() {
    // Skipped during a move; EndWait reads once the move is over.
    if (IsWaiting())
        return;
    tagCMMAXES position;
    // On a failed read the previous position stays, and Move By is still checked against it.
    if (m_cmm.GetPosition(position) == CMM_READY) {
        m_position = position;
        for (int i = 0; i < 3; ++i) {
            Axis& a = m_axes[size_t(i)];
            const double value = Component(position, i);
            a.position->setText(Millimetres(value));
            // Setting the Move To text fires textChanged, which rechecks the buttons.
            if (m_copy->isChecked())
                a.moveTo->setText(a.position->text());
            // The bar shows, on its 0 to 100 range, where the axis stands between its minimum and
            // maximum.
            a.bar->setValue(CCmmMoveRules::PercentWithin(value, Limit(i, false), Limit(i, true)));
        }
    }
    // A timer tick lands here too, so the timer is re-armed or stopped to match the check box.
    RunAutoUpdate(m_autoUpdate->isChecked());
    UpdateButtons();
}

void CDlgCmmMove::UpdateButtons() {
    bool toOk = true;
    bool byOk = true;
    for (int i = 0; i < 3; ++i) {
        Axis& a = m_axes[size_t(i)];
        const double minimum = Limit(i, false);
        const double maximum = Limit(i, true);
        // An empty or unreadable field gives no value and counts as outside, showing its icon and
        // disabling its button; that is what lets OnMoveTo and OnMoveBy dereference all three
        // values.
        const std::optional<double> to = a.moveTo->Value();
        const std::optional<double> by = a.moveBy->Value();
        const bool toInside = to && CCmmMoveRules::WithinAxis(minimum, maximum, *to);
        // Move By is checked at its end point, the last read position plus the offset: from X =
        // 100, an offset of 60 is checked as 160.
        const bool byInside =
            by && CCmmMoveRules::WithinAxis(minimum, maximum, double(Component(m_position, i)) + *by);
        a.moveToIcon->setVisible(!toInside);
        a.moveByIcon->setVisible(!byInside);
        toOk = toOk && toInside;
        byOk = byOk && byInside;
    }
    m_moveTo->setEnabled(toOk && !IsWaiting());
    m_moveBy->setEnabled(byOk && !IsWaiting());
    m_read->setEnabled(!IsWaiting());
}

void CDlgCmmMove::SendSpeeds() {
    auto percents = [this](bool velocity) {
        tagCMMAXES p;
        p.x = float((velocity ? m_axes[0].velocity : m_axes[0].accel)->value());
        p.y = float((velocity ? m_axes[1].velocity : m_axes[1].accel)->value());
        p.z = float((velocity ? m_axes[2].velocity : m_axes[2].accel)->value());
        p.w = 1.0f;
        return p;
    };
    // A set-up that fails keeps its flag, so the next move sends it again.
    if (m_velocityChanged && m_cmm.SetupPerMaxVel(percents(true)) == CMM_READY)
        m_velocityChanged = false;
    if (m_accelChanged && m_cmm.SetupPerMaxAccel(percents(false)) == CMM_READY)
        m_accelChanged = false;
}

void CDlgCmmMove::ShowReadouts(const char* text) {
    // Replaces all three readouts with the marker text until the next read.
    for (Axis& a : m_axes)
        a.position->setText(text);
}

void CDlgCmmMove::OnMoveTo() {
    // Checking the button repeats UpdateButtons' verdict for the keyboard path, where t can arrive
    // while the button is disabled.
    if (IsWaiting() || !m_moveTo->isEnabled())
        return;
    // Speeds go first, so the move runs at the sliders' percentages.
    SendSpeeds();
    if (m_autoUpdate->isChecked())
        ShowReadouts("0");
    const auto x = m_axes[0].moveTo->Value(), y = m_axes[1].moveTo->Value(), z = m_axes[2].moveTo->Value();
    // w and the queue flag are sent as 0.
    StartWait(m_cmm.MoveTo(float(*x), float(*y), float(*z), 0.0f, 0));
}

void CDlgCmmMove::OnMoveBy() {
    if (IsWaiting() || !m_moveBy->isEnabled())
        return;
    SendSpeeds();
    if (m_autoUpdate->isChecked()) {
        m_timer->stop();
        ShowReadouts("...");
    }
    const auto x = m_axes[0].moveBy->Value(), y = m_axes[1].moveBy->Value(), z = m_axes[2].moveBy->Value();
    StartWait(m_cmm.MoveBy(float(*x), float(*y), float(*z), 0.0f, 0));
}

void CDlgCmmMove::StartWait(enCMMStatus started) {
    // READY and BUSY both mean the move was accepted; anything else is reported, no wait begins,
    // and auto update resumes.
    if (started != CMM_READY && started != CMM_BUSY) {
        ReportFailure("The CMM did not start the move.", started);
        RunAutoUpdate(m_autoUpdate->isChecked());
        return;
    }
    // Created before UpdateButtons so the buttons are disabled for the move; the first poll runs
    // at once, so a move that has already finished ends without a timer tick.
    m_wait.emplace(m_cmm);
    m_timer->stop();
    UpdateButtons();
    PollWait();
}

void CDlgCmmMove::PollWait() {
    if (!m_wait)
        return;
    const CCmmWait::State state = m_wait->Poll();
    if (state == CCmmWait::State::kBusy) {
        // Started only once; each later tick lands back here.
        if (!m_waitTimer->isActive())
            m_waitTimer->start();
        return;
    }
    EndWait(state);
}

void CDlgCmmMove::EndWait(CCmmWait::State state) {
    // Stopped first, so no tick polls a wait that is being ended.
    m_waitTimer->stop();
    // Read before the wait object is destroyed.
    const enCMMStatus status = m_wait->LastStatus();
    m_wait.reset();
    if (state == CCmmWait::State::kTimedOut)
        fw::MessageBox(kTimedOut, fw::MB_OK | fw::MB_ICONEXCLAMATION);
    else if (state == CCmmWait::State::kFailed)
        ReportFailure("The CMM reported an error during the move.", status);
    // Move By is checked against the position, which the move has changed.
    OnRead();
}

void CDlgCmmMove::ReportFailure(const char* what, enCMMStatus status) {
    std::string cause = m_cmm.GetLastError();
    // Trailing line feeds are dropped so the message box shows no blank lines; an empty error
    // falls back to the status text.
    while (!cause.empty() && cause.back() == '\n')
        cause.pop_back();
    if (cause.empty())
        cause = CCMMCtrl::StatusText(status);
    fw::MessageBox(std::string(what) + "\n" + cause, fw::MB_OK | fw::MB_ICONSTOP);
}

bool CDlgCmmMove::MoveKey(const QKeyEvent& event) {
    const QString text = event.text();
    // Qt::CaseInsensitive makes T and t equal; returning true consumes the key.
    if (text.compare("t", Qt::CaseInsensitive) == 0) {
        OnMoveTo();
        return true;
    }
    if (text.compare("b", Qt::CaseInsensitive) == 0) {
        OnMoveBy();
        return true;
    }
    return false;
}

bool CDlgCmmMove::eventFilter(QObject* watched, QEvent* event) {
    // The number fields take no letters, so t and b typed into them press the move buttons.
    if (event->type() == QEvent::KeyPress && MoveKey(static_cast<QKeyEvent&>(*event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CDlgCmmMove::keyPressEvent(QKeyEvent* event) {
    // Keys typed outside the number fields land here; any other key goes to QDialog, which handles
    // Enter and Escape.
    if (!MoveKey(*event))
        QDialog::keyPressEvent(event);
}
