/*
 * Builds and drives the modeless single-axis measurement window. The controls are laid out once,
 * and then the field values, the chosen axis and error kind, and the compensation state pass
 * between the widgets and the CAxisMeasSetup object that holds the run logic. Align and Start
 * validate the fields into m_shown, hand them to that object and hide the window. The main frame's
 * end-of-run and end-of-alignment messages reach OnFrameMessage and bring the window back through
 * ShowAgain. After a finished run the setup may ask for another test; a repeating timer then polls
 * it, shows a countdown, and either starts the next test itself or ends the sequence.
 */
#include "runs/ui/DlgAxisMeasSetup.h"

#include "document/OrvaneDoc.h"
#include "errormap/ui/DlgVolcompCorrect.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"
#include "runs/ui/Run1dEndMessages.h"
#include "widgets/NumEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Each entry gives one CNumEdit its range and is quoted in the out-of-range message. The fraction
// flag turns on floating-point entry and picks how Number formats the value. ShowFields and
// UpdateData index this table by Field, so it must stay in step with that enum.
struct FieldSpec {
    const char* label;
    double minimum;
    double maximum;
    bool fraction;
};

// In the order of CDlgAxisMeasSetup::Field.
constexpr FieldSpec kFieldSpecs[] = {
    {"Samples per step:", 1, 1000, false},
    {"Increment [mm]:", -1000, 1000, false},
    {"Runs:", 1, 8, false},
    {"Start offset [mm]:", 0, 100, false},
    {"Stop offset [mm]:", 0, 100, false},
    {"Acceleration [%]:", 1, 100, false},
    {"Velocity [%]:", 1, 100, false},
    {"Scale expansion [ppm/\xB0"
     "C]:",
     0, 100, true},
    {"Angular stability [\xB5rad]:", 1, 20, true},
    {"Linear stability [\xB5m]:", 0.1, 20, true},
    {"Probe pin X [mm]:", -10000, 10000, true},
    {"Probe pin Y [mm]:", -10000, 10000, true},
    {"Probe pin Z [mm]:", -10000, 10000, true},
};

// Radio ids index these tables. The type loop reads one text per data type, so kTypeTexts needs at
// least kNoOfDataTypes entries.
constexpr const char* kAxisTexts[] = {"X", "Y", "Z"};
constexpr const char* kTypeTexts[] = {
    "Linear", "Horizontal Straightness", "Vertical Straightness", "Roll (By Straightness)", "Pitch", "Yaw"};

// Whole-number fields are rounded, so 2.6 shows as "3". Fractional fields keep up to ten
// significant digits, so 0.1 shows as "0.1" with no padded decimals.
QString Number(double value, bool fraction) {
    return fraction ? QString::number(value, 'g', 10) : QString::number(int(std::lround(value)));
}

// An exclusive group will not let its last checked button be unchecked, so exclusivity is lifted
// while setting the states. An id that matches no button, such as -1, leaves every button
// unchecked.
void CheckOnly(QButtonGroup* group, int id) {
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

} // namespace

CDlgAxisMeasSetup::CDlgAxisMeasSetup(COrvaneDoc& doc, CRunEquipment& equipment, QWidget* mainWindow,
                                     std::unique_ptr<CDataCollection> run, CFileChooser* chooser)
    : QDialog(mainWindow), m_doc(doc), m_mainWindow(mainWindow), m_chooser(chooser),
      m_setup(doc, equipment, std::move(run)) {
    setObjectName("CDlgAxisMeasSetup");
    setWindowTitle("General Axis Measurement Setup Dialog");
    // Closing the window, including through the Cancel button, destroys the dialog, and its
    // destructor then tells the main frame.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    BuildControls();
    // Initialize fills m_shown with the starting values. It must run after BuildControls, because
    // ShowCompensation and ShowFields write into the widgets built there.
    m_setup.Initialize(m_shown);
    ShowCompensation();
    ShowFields(m_shown);
    // A probe pin the CMM did not give is not shown as its: the operator fills it in.
    if (!m_setup.ProbePinRead())
        for (Field f : {kPinX, kPinY, kPinZ})
            m_fields[size_t(f)]->clear();
    UpdateButtons();
    // The timer repeats until stopped and is started only by StartWaiting, at the interval the
    // setup gives.
    m_waitTimer.setSingleShot(false);
    connect(&m_waitTimer, &QTimer::timeout, this, [this] { OnWaitTimer(); });
}

// The timer is stopped first so it cannot fire into a half-destroyed dialog. The QPointer is null
// once the correction window has closed and deleted itself, so only a live one is deleted here.
CDlgAxisMeasSetup::~CDlgAxisMeasSetup() {
    m_waitTimer.stop();
    if (m_correction)
        delete m_correction.data();
    // The main frame passes the dialog nothing more.
    if (fw::MessageSink* main = fw::Context().mainWindow)
        main->Send(fw::msg::kWizard1dDestroyed);
}

// The axis, type and compensation radios get ids equal to the axis index, the type index and the
// Compensation value. checkedId, button() and CheckOnly rely on this.
void CDlgAxisMeasSetup::BuildControls() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;

    auto* axisBox = new QGroupBox("Axis", this);
    auto* axisLayout = new QHBoxLayout(axisBox);
    m_axes = new QButtonGroup(this);
    for (int a = 0; a < 3; ++a) {
        auto* radio = new QRadioButton(kAxisTexts[a], axisBox);
        m_axes->addButton(radio, a);
        axisLayout->addWidget(radio);
    }
    left->addWidget(axisBox);

    auto* typeBox = new QGroupBox("Error Type", this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    m_types = new QButtonGroup(this);
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        auto* radio = new QRadioButton(kTypeTexts[t], typeBox);
        m_types->addButton(radio, t);
        typeLayout->addWidget(radio);
    }
    left->addWidget(typeBox);

    auto* compBox = new QGroupBox("Compensation", this);
    auto* compLayout = new QVBoxLayout(compBox);
    auto* tempRow = new QHBoxLayout;
    tempRow->addWidget(new QLabel("Temperature compensation:", compBox));
    m_tempComp = new QLabel(compBox);
    tempRow->addWidget(m_tempComp, 1);
    compLayout->addLayout(tempRow);
    m_compensation = new QButtonGroup(this);
    const std::pair<const char*, CAxisMeasSetup::Compensation> comps[] = {
        {"None", CAxisMeasSetup::kCompOff},
        {"Volumetric On", CAxisMeasSetup::kCompOn},
        {"Volumetric && Tempcomp On", CAxisMeasSetup::kCompBoth}};
    for (const auto& [text, comp] : comps) {
        auto* radio = new QRadioButton(text, compBox);
        // The enum value is the button id, which is why OnCompensation can cast the clicked id
        // back to Compensation.
        m_compensation->addButton(radio, comp);
        compLayout->addWidget(radio);
    }
    m_apply = new QPushButton("Apply", compBox);
    m_apply->setToolTip("Error Map Corrections");
    compLayout->addWidget(m_apply);
    left->addWidget(compBox);
    left->addStretch(1);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* fieldBox = new QGroupBox("Parameters", this);
    auto* form = new QFormLayout(fieldBox);
    // Negative entry is allowed only where the minimum is below zero, which is the increment and
    // the three probe pin fields.
    for (int f = 0; f < kFieldCount; ++f) {
        const FieldSpec& spec = kFieldSpecs[f];
        auto* edit = new CNumEdit(spec.minimum, spec.maximum, fieldBox);
        edit->EnableFloatingPoint(spec.fraction);
        edit->EnableNegative(spec.minimum < 0);
        form->addRow(fw::qt::ToQString(spec.label), edit);
        m_fields[size_t(f)] = edit;
    }
    m_incrementCorrection = new QCheckBox("Increment correction", fieldBox);
    form->addRow(m_incrementCorrection);
    right->addWidget(fieldBox);

    // The countdown text and its Abort button stay hidden until StartWaiting shows them.
    m_waitText = new QLabel(this);
    m_waitText->setWordWrap(true);
    m_waitText->hide();
    m_abortWait = new QPushButton("Abort", this);
    m_abortWait->hide();
    right->addWidget(m_waitText);
    right->addWidget(m_abortWait);

    auto* buttons = new QHBoxLayout;
    m_align = new QPushButton("Align", this);
    m_start = new QPushButton("&Start", this);
    // Despite the member's name, this button is labelled Cancel and only closes the window, which
    // destroys the dialog.
    m_ok = new QPushButton("&Cancel", this);
    buttons->addWidget(m_align);
    buttons->addWidget(m_start);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    // Switching the axis first commits the typed fields into m_shown if they are all valid, so the
    // buttons are judged against the latest values. If a field is invalid, its message appears and
    // m_shown keeps its old values.
    connect(m_axes, &QButtonGroup::idClicked, this, [this](int) {
        CAxisMeasSetup::Fields fields;
        if (UpdateData(fields))
            m_shown = fields;
        UpdateButtons();
    });
    // A type click only re-evaluates the buttons; the fields are read when Align or Start is
    // pressed.
    connect(m_types, &QButtonGroup::idClicked, this, [this](int) { UpdateButtons(); });
    connect(m_compensation, &QButtonGroup::idClicked, this,
            [this](int id) { OnCompensation(CAxisMeasSetup::Compensation(id)); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnButtonApply(); });
    connect(m_align, &QPushButton::clicked, this, [this] { OnBnClickedButtonAlign(); });
    connect(m_start, &QPushButton::clicked, this, [this] { OnButtonStart(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { close(); });
    connect(m_abortWait, &QPushButton::clicked, this, [this] { EndWaiting(); });
}

QAbstractButton* CDlgAxisMeasSetup::AxisRadio(int axis) const {
    return m_axes->button(axis);
}
QAbstractButton* CDlgAxisMeasSetup::ErrorTypeRadio(int type) const {
    return m_types->button(type);
}
QAbstractButton* CDlgAxisMeasSetup::CompensationRadio(CAxisMeasSetup::Compensation comp) const {
    return m_compensation->button(comp);
}

void CDlgAxisMeasSetup::SetRepeat(unsigned intervalMinutes, unsigned count, int cycle) {
    m_setup.SetRepeat(intervalMinutes, count, cycle);
}

void CDlgAxisMeasSetup::ShowFields(const CAxisMeasSetup::Fields& f) {
    // The values are listed in Field order to match kFieldSpecs. The integer fields are widened to
    // double so a single loop can format them all.
    const double values[] = {double(f.samples),
                             double(f.increment),
                             double(f.runs),
                             double(f.startOffset),
                             double(f.stopOffset),
                             double(f.acceleration),
                             double(f.velocity),
                             f.scaleExpCoeff,
                             f.angularStability,
                             f.linearStability,
                             f.pinX,
                             f.pinY,
                             f.pinZ};
    for (int i = 0; i < kFieldCount; ++i)
        m_fields[size_t(i)]->setText(Number(values[i], kFieldSpecs[i].fraction));
    m_incrementCorrection->setChecked(f.incrementCorrection != 0);
    // A -1 axis or error type leaves its radios all unchecked.
    CheckOnly(m_axes, f.axis);
    CheckOnly(m_types, f.errorType);
}

// Reading stops at the first edit whose Value is empty. That field's limits are shown and the
// field gets focus. Nothing is written to f unless every field is valid, so on false the caller's
// Fields stay as they were.
bool CDlgAxisMeasSetup::UpdateData(CAxisMeasSetup::Fields& f) {
    double values[kFieldCount] = {};
    for (int i = 0; i < kFieldCount; ++i) {
        const std::optional<double> value = m_fields[size_t(i)]->Value();
        if (!value) {
            const FieldSpec& spec = kFieldSpecs[i];
            // For example: Please enter a number between 1 and 8 for "Runs:".
            fw::MessageBox(fw::FormatShown("Please enter a number between %g and %g for \"%s\"", spec.minimum,
                                           spec.maximum, spec.label),
                           fw::MB_ICONEXCLAMATION);
            m_fields[size_t(i)]->setFocus();
            return false;
        }
        values[i] = *value;
    }
    // The integer fields are truncated by int(), so a stored 2.9 would become 2. These edits do
    // not allow decimals.
    f.samples = int(values[kSamples]);
    f.increment = int(values[kIncrement]);
    f.runs = int(values[kRuns]);
    f.startOffset = int(values[kStartOffset]);
    f.stopOffset = int(values[kStopOffset]);
    f.acceleration = int(values[kAcceleration]);
    f.velocity = int(values[kVelocity]);
    f.scaleExpCoeff = values[kScaleExp];
    f.angularStability = values[kAngularStability];
    f.linearStability = values[kLinearStability];
    f.pinX = values[kPinX];
    f.pinY = values[kPinY];
    f.pinZ = values[kPinZ];
    f.incrementCorrection = m_incrementCorrection->isChecked() ? 1 : 0;
    // checkedId gives -1 when no radio is checked, and that value is passed on as it is.
    f.axis = m_axes->checkedId();
    f.errorType = m_types->checkedId();
    return true;
}

void CDlgAxisMeasSetup::ShowCompensation() {
    m_tempComp->setText(fw::qt::ToQString(m_setup.TempCompText()));
    // A state the CMM did not give checks no radio.
    CheckOnly(m_compensation, m_setup.CompensationRead() ? m_setup.GetCompensation() : -1);
}

// The radios are redrawn from what the setup reports, not from the click. Buttons are re-evaluated
// because the compensation affects which actions are allowed.
void CDlgAxisMeasSetup::OnCompensation(CAxisMeasSetup::Compensation comp) {
    m_setup.SetCompensation(comp);
    // A refused change shows the state the CMM kept.
    ShowCompensation();
    UpdateButtons();
}

void CDlgAxisMeasSetup::UpdateButtons() {
    // The setup is asked with m_shown plus the radios as they are now, because the type and axis
    // can change without the fields being read again.
    CAxisMeasSetup::Fields fields = m_shown;
    fields.errorType = m_types->checkedId();
    fields.axis = m_axes->checkedId();
    CAxisMeasSetup::Buttons b = m_setup.UpdateButtons(fields);
    // Between repeated tests the next test takes the fields as they are: nothing but Abort and
    // closing is offered.
    if (m_setup.IsWaiting())
        b.fields = b.vcOnOff = b.vcBoth = b.apply = b.start = b.align = false;
    for (CNumEdit* edit : m_fields)
        edit->setEnabled(b.fields);
    for (QAbstractButton* radio : m_axes->buttons())
        radio->setEnabled(b.fields);
    m_incrementCorrection->setEnabled(b.fields);
    m_compensation->button(CAxisMeasSetup::kCompOff)->setEnabled(b.vcOnOff);
    m_compensation->button(CAxisMeasSetup::kCompOn)->setEnabled(b.vcOnOff);
    // The combined radio needs both permissions, so it is off whenever On/Off switching is off.
    m_compensation->button(CAxisMeasSetup::kCompBoth)->setEnabled(b.vcBoth && b.vcOnOff);
    m_ok->setEnabled(b.ok);
    m_apply->setEnabled(b.apply);
    m_start->setEnabled(b.start);
    m_align->setEnabled(b.align);
    // The setup supplies the roll radio's text, which can change with the current selection.
    m_types->button(DT_ROLL)->setText(fw::qt::ToQString(b.rollText));
}

void CDlgAxisMeasSetup::FocusMainWindow() {
    if (m_mainWindow)
        m_mainWindow->activateWindow();
}

// The window is restored from hidden or minimized and brought to the front. The buttons are
// refreshed because the setup's state has usually changed in the meantime.
void CDlgAxisMeasSetup::ShowAgain() {
    showNormal();
    raise();
    UpdateButtons();
}

// ---- buttons ----

void CDlgAxisMeasSetup::OnBnClickedButtonAlign() {
    CAxisMeasSetup::Fields fields;
    if (!UpdateData(fields))
        return;
    // The validated fields are kept even when Align declines, so they reappear on the next axis
    // change or start.
    m_shown = fields;
    const std::optional<CAlign1dRequest> request = m_setup.Align(fields);
    // The compensation may have been read again on the way.
    ShowCompensation();
    // With no request, the window stays visible for the operator to correct things.
    if (!request)
        return;
    hide();
    FocusMainWindow();
    if (fw::MessageSink* main = fw::Context().mainWindow)
        main->Send(fw::msg::Make<fw::msg::kAlign1dStart>(0, 0, *request));
}

// The wait timer also calls this to start the next test. At that point the fields are disabled, so
// it reads the same values as the first test.
void CDlgAxisMeasSetup::OnButtonStart() {
    CAxisMeasSetup::Fields fields;
    if (!UpdateData(fields))
        return;
    m_shown = fields;
    // The dialog hides first: the run's start message arrives while the worker starts.
    hide();
    const bool started = m_setup.Start(fields);
    ShowCompensation();
    if (!started) {
        // A refused start brings the already hidden window back.
        ShowAgain();
        return;
    }
    FocusMainWindow();
}

void CDlgAxisMeasSetup::OnButtonApply() {
    // The correction window is created once and reused while it is open. It deletes itself on
    // close, which nulls the QPointer, so the next Apply builds a new one.
    if (!m_correction) {
        m_correction = new CDlgVolcompCorrect(m_doc, this, m_chooser);
        m_correction->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_correction->show();
    m_correction->raise();
}

// ---- messages ----

void CDlgAxisMeasSetup::OnAlignWizFinish() {
    m_setup.OnAlignEnded();
    ShowAgain();
}

// The setup's alignment state is cleared by the same call as on a finish.
void CDlgAxisMeasSetup::OnAlignWizAbort() {
    // An aborted alignment hands the dialog back as a finished one does.
    m_setup.OnAlignEnded();
    ShowAgain();
}

void CDlgAxisMeasSetup::OnDataColl1dFinish() {
    // A true result means another test of the sequence is due, so the window waits instead of
    // returning to normal.
    if (m_setup.OnRunFinished()) {
        StartWaiting();
        return;
    }
    ShowAgain();
}

void CDlgAxisMeasSetup::OnDataColl1dAbort() {
    m_setup.OnRunAborted();
    ShowAgain();
}

void CDlgAxisMeasSetup::OnDataColl1dAbortByOperator() {
    m_setup.OnAbortByOperator();
    // An operator abort also cancels a pending wait, which stops the timer and hides the
    // countdown.
    if (m_setup.IsWaiting())
        EndWaiting();
    ShowAgain();
}

// UpdateButtons runs after the setup has entered waiting, so it disables everything except Abort
// and closing. The text is set before the timer starts so the first tick has something to refresh.
void CDlgAxisMeasSetup::StartWaiting() {
    // The dialog stays open while it waits: the countdown shows, and Abort ends the sequence.
    m_waitText->setText(fw::qt::ToQString(m_setup.WaitText()));
    m_waitText->show();
    m_abortWait->show();
    UpdateButtons();
    showNormal();
    m_waitTimer.start(int(m_setup.WaitPollMs()));
}

void CDlgAxisMeasSetup::OnWaitTimer() {
    switch (m_setup.OnWaitTick()) {
    case CAxisMeasSetup::Tick::kWaiting:
        m_waitText->setText(fw::qt::ToQString(m_setup.WaitText()));
        return;
    // The wait controls are hidden before starting. OnButtonStart then validates and hides the
    // window, or shows it again if the start is refused.
    case CAxisMeasSetup::Tick::kStartNext:
        m_waitTimer.stop();
        m_waitText->hide();
        m_abortWait->hide();
        OnButtonStart();
        return;
    case CAxisMeasSetup::Tick::kStopped:
        EndWaiting();
        return;
    }
}

// The stop reason is read before AbortWaiting and is shown only after the window is back. An empty
// reason shows no box.
void CDlgAxisMeasSetup::EndWaiting() {
    const std::string reason = m_setup.StopReason();
    m_setup.AbortWaiting();
    m_waitTimer.stop();
    m_waitText->hide();
    m_abortWait->hide();
    ShowAgain();
    if (!reason.empty())
        fw::MessageBox(reason, fw::MB_ICONERROR);
}

std::vector<fw::qt::FrameSubscription> CDlgAxisMeasSetup::Subscriptions() {
    return Run1dEndMessages();
}

// Only kRun1dFinished can return non-zero: it returns kRunEndedAsAborted when the setup says the
// run ended as aborted. The finish handling runs first, so that answer follows OnRunFinished.
// Time-stamp lines go into the setup's run log.
intptr_t CDlgAxisMeasSetup::OnFrameMessage(const fw::Message& message) {
    namespace msg = fw::msg;
    switch (message.id) {
    case msg::kRunTimeStamp:
        m_setup.OnRunLogLine(message);
        break;
    case msg::kRun1dFinished:
        OnDataColl1dFinish();
        return m_setup.EndedAsAborted() ? msg::kRunEndedAsAborted : 0;
    case msg::kRun1dAborted:
        OnDataColl1dAbort();
        break;
    case msg::kRun1dAbortByOperator:
        OnDataColl1dAbortByOperator();
        break;
    case msg::kAlign1dFinished:
        OnAlignWizFinish();
        break;
    case msg::kAlign1dAborted:
        OnAlignWizAbort();
        break;
    default:
        break;
    }
    return 0;
}
