/*
 * Guides the operator through aligning a 6-D laser with one CMM axis as a wizard of steps 0 to 4,
 * followed by a finishing step that hands the aligned axis data back to the display. SetWizardStep
 * enters a step, and ContinueStep runs StepStage repeatedly. StepStage uses m_stage to record how
 * far the step got and can start one of four actions: auto-detect, translations, rotation, or move
 * to the initial position. Each action is a phase machine reached through Start, Prepare and
 * Continue. A move sets m_wait through WaitForCmm or Stabilize, which stops Continue; repeated
 * Tick calls then poll the CMM or the settling time and resume Continue. When an action ends,
 * FinishAction calls ContinueStep, so the step resumes at its saved stage. AlignAxis must come
 * first, since every action is refused while the alignment is inactive.
 */
#include "runs/Alignment6d.h"

#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "document/StepDataGenerator.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "instruments/Laser6D.h"
#include "instruments/ResultCodes.h"
#include "resources/StringIds.h"
#include "runs/Alignment1d.h"
#include "runs/PosMonitorModel.h"
#include "runs/RunTexts.h"

#include <cmath>

namespace {

// Status restored by FinishAction when an action ends without a status of its own, and by
// IsAligned when the test passes.
constexpr const char* kReady = "System Ready";
// Shown by AlignAxis only when the laser reports a beam-path status; the alignment still starts.
constexpr const char* kPathError =
    "The Laser shows a path error, this is fine for certain alignment\ntypes. However, you are advised to "
    "manually select\nthe alignment properties via the context menu\nof the target monitor.";
constexpr const char* kLaserNotReady = "Could not complete current process because the LASER is not  ready.";
constexpr const char* kRollByLevels =
    "The roll error for the selected axis is measured using\n level sensors. "
    "Please ensure that the reference\nsensor is in the right orientation "
    "before proceeding.";
constexpr const char* kNotHomed = "CMM has  not been  homed.";
constexpr const char* kNoCmm = "Could not complete current process because no CMM is connected.";
constexpr const char* kNoPosition =
    "Could not complete current process because the CMM position can not be determined.\"";
constexpr const char* kLowXX =
    "Could not complete current process because the intensity of the XX straightness sensor is LOW.";
constexpr const char* kLowYY =
    "Could not complete current process because the intensity of the YY straightness sensor is LOW.";
constexpr const char* kNoRecord =
    "Could not complete current process because the LASER could not record data.";
constexpr const char* kCmmTimeout =
    "Could not complete current process because the CMM did not finish its move in time.";
constexpr const char* kNoInitialPosition =
    "Could not complete current process because the initial position is not known.\nPlease correct the "
    "translations first.";
// Used as the message when the translations cannot get limits or a position.
constexpr const char* kError = "Error";
constexpr const char* kNotAligned = "Please correct angular misalignment!";
// Asked from the second detection attempt on: Retry runs the detection again, and any other answer
// goes back to step 1.
constexpr const char* kNotDetermined =
    "The calibration axis could not\nautomatically be determined.\n\nPlease press the \"Cancel\" button\nand "
    "select it manually via the context\nmenu or press the \"Retry\" button.";
// The names of the sensors out of range are filled in, so the operator knows which knobs to turn.
constexpr const char* kSensorsOutOfRange = "Not all significant sensors are within their calibrated "
                                           "range.\nOut of range: %s.\nPlease adjust them before proceeding.";

// The page of step 0, also restored by Abort.
constexpr const char* kWelcome = "Welcome to the LASER Alignment Wizard. I will guide you through the "
                                 "alignment procedure in the fastest and "
                                 "most efficient fashion. Please proceed by pressing the \"Next\"  button.";
constexpr const char* kMountHead =
    "Mount laser and sensor head at the alignment axis and ensure enough slack in the cables to measure over "
    "the "
    "full range. Move the sensor head along the alignment axis CLOSE to the laser. Position the sensor head "
    "such, that the target (left screen) appears within the green rectangle (translations orthagonal to the "
    "alignment axis). Then click the \"Next\" button to automatically translate the sensor head, resulting "
    "in a "
    "position where both straightness readings are as close as possible to zero and at the begin of the "
    "measurement range. (Attention CMM will move!)";
// Filled with the start and end from AlignmentLimits and shown at the end of step 2.
constexpr const char* kMisalignment = "The next step determines the misalignment angle. This involves a CMM "
                                      "motion from the start position (%.2f "
                                      "mm) to the end position (%.2f mm) along the calibration axis. Please "
                                      "make sure that the worktable is clear "
                                      "and press the  \"Next\" button. (Attention CMM will move!)";
constexpr const char* kAlignedEnough = "The system is aligned sufficiently. Press the \"Next\" button to "
                                       "move the CMM back to its initial position "
                                       "ant to verify the alignment. (Attention CMM will move!)";
constexpr const char* kUseKnobs =
    "Please use the alignment knobs on the LASER unit to bring the target back close to zero for both "
    "directions. The status bar will indicate when alignment is sufficient. Press the \"Next\" button to "
    "move the "
    "CMM back to its initial position and to verify the alignment. (Attention CMM will move!)";
constexpr const char* kCongratulations =
    "Congratulations! The system is now aligned. MAKE SURE THE REFERENCE LEVEL SENSOR IS IN THE RIGHT "
    "ORIENTETION and that the significant angular sensors operate within range (adjust on knobs if needed). "
    "Then press the \"Finish\" button to go back to the calibration wizard and to continue the data "
    "collection.";
// After a failed test, step 4 sets the step to 0 while the title reads Step 1, so the next Next
// enters step 1.
constexpr const char* kNotSufficient =
    "The Alignment is not sufficient. Please re-iterate through the alignment "
    "procedure. Press the \"Next\" button to go back to step 1.";

// Settling times in milliseconds, compared in Tick with the time elapsed since Stabilize: after
// each detection move, after each translation move, after the last translation move, after the
// rotation move, and after the return to the initial position.
constexpr unsigned kDetectSettleMs = 5000;
constexpr unsigned kTranslationSettleMs = 7000;
constexpr unsigned kFinalSettleMs = 2000;
constexpr unsigned kRotationSettleMs = 1000;
constexpr unsigned kInitSettleMs = 5000;
// Outer sensitivity zone for both monitor directions, passed next to the inner zones that
// MonitorZones rounds.
constexpr int kOuterZone = 200;
// RotationZones uses this travel length in place of the real travel to size the near zone.
constexpr double kNearLength = 30.0; // mm, the near zone's share of the tolerance per length

// Returns a reference to the coordinate along the measured axis; any value other than AOM_X or
// AOM_Y, including none, selects z.
float& Coordinate(tagCMMPOS& p, int aom) {
    return aom == AOM_X ? p.x : aom == AOM_Y ? p.y : p.z;
}

} // namespace

// The welcome page is set here so the wizard shows step 0 before AlignAxis is ever called.
CAlignment6d::CAlignment6d(CEquipmentMgr* equipment, const COrvaneDoc& document, CPosMonitorModel& monitor,
                           Display& display)
    : m_equipment(equipment), m_document(document), m_monitor(monitor), m_display(display) {
    m_instruction = kWelcome;
    m_title = "Step 0 of 4";
}

// Null without an equipment manager; the callers in this file check the result before using it.
CCMMCtrl* CAlignment6d::Cmm() const {
    return m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
}
CLaser6D* CAlignment6d::Laser() const {
    return m_equipment ? m_equipment->GetLaser6D() : nullptr;
}
// Both waits subtract this unsigned millisecond tick from the current tick to get the elapsed
// time.
uint64_t CAlignment6d::Now() const {
    return fw::Context().clock->TickMs();
}

// ---- the tables ----

CAlignment6d::Orientation CAlignment6d::Classify(const Reading& b, const Reading& x, const Reading& y,
                                                 Orientation previous) {
    // A reading counts as shifted by plus or minus d when it lands strictly within a tenth of d of
    // the expected value.
    const double d = kDelta, tolerance = 0.1 * kDelta;
    const auto near = [tolerance](double value, double expected) {
        return value > expected - tolerance && value < expected + tolerance;
    };
    struct Test {
        bool match;
        Orientation result;
    };
    const int aoa = previous.aoa;
    // b is the baseline, x the reading after the +delta X move, y the reading after the +delta Y
    // move. Example: if the linear reading grew by d on the X move and xx fell by d on the Y move,
    // the first row matches and the result is X, positive. Only the Z rows set the axis of
    // alignment; the X and Y rows keep the previous one.
    const Test tests[] = {
        {near(x.linear, b.linear + d) && near(y.xx, b.xx - d), {AOM_X, aoa, ADS_POSITIVE}},
        {near(x.linear, b.linear - d) && near(y.xx, b.xx + d), {AOM_X, aoa, ADS_NEGATIVE}},
        {near(x.xx, b.xx + d) && near(y.linear, b.linear + d), {AOM_Y, aoa, ADS_POSITIVE}},
        {near(x.xx, b.xx - d) && near(y.linear, b.linear - d), {AOM_Y, aoa, ADS_NEGATIVE}},
        {near(x.yy, b.yy - d) && near(y.xx, b.xx - d), {AOM_Z, AOA_X, ADS_POSITIVE}},
        {near(x.yy, b.yy + d) && near(y.xx, b.xx + d), {AOM_Z, AOA_X, ADS_NEGATIVE}},
        {near(x.xx, b.xx + d) && near(y.yy, b.yy - d), {AOM_Z, AOA_Y, ADS_POSITIVE}},
        {near(x.xx, b.xx - d) && near(y.yy, b.yy + d), {AOM_Z, AOA_Y, ADS_NEGATIVE}},
    };
    // A later matching row overrides an earlier one. With no match the previous orientation is
    // returned unchanged, so a still-unset sense makes step 2 ask for a retry.
    Orientation result = previous;
    for (const Test& t : tests)
        if (t.match)
            result = t.result;
    return result;
}

void CAlignment6d::CorrectInitialPosition(tagCMMPOS& p, const Orientation& o, bool auxRoll, double xx,
                                          double yy) {
    // Shifts the point across the alignment axis by the straightness readings. Example: an X-axis
    // positive alignment with xx 0.5 and yy 0.2 adds 0.5 to y and takes 0.2 from z.
    const float fx = float(xx), fy = float(yy);
    const bool positive = o.sense == ADS_POSITIVE;
    switch (o.aom) {
    case AOM_X:
        p.y += positive ? fx : -fx;
        p.z -= fy;
        break;
    case AOM_Y:
        p.x += positive ? -fx : fx;
        p.z -= fy;
        break;
    case AOM_Z:
        if (o.aoa == AOA_X) {
            // The sense does not change the correction across an X line.
            const float sign = auxRoll ? 1.0f : -1.0f;
            p.x += sign * fy;
            p.y += sign * fx;
        } else if (o.aoa == AOA_Y) {
            // The sign is +1 when aux roll and a positive sense agree. Example: aux roll with a
            // negative sense gives -1, so x falls by xx and y rises by yy.
            const float sign = (auxRoll == positive) ? 1.0f : -1.0f;
            p.x += sign * fx;
            p.y -= sign * fy;
        }
        break;
    // Any other measured axis leaves the point unchanged.
    default:
        break;
    }
}

CAlignment6d::Zones CAlignment6d::RotationZones(double t, double u, double start, double end) {
    // Both zones are t plus u scaled by a length, converted to millimetres. Example: t 10, u 5 and
    // a 500 mm travel give a near zone of 0.01 + 0.15/1000 = 0.01015 and a far zone of 0.01 +
    // 2.5/1000 = 0.0125.
    return {t / 1000.0 + (u / 1000.0 * kNearLength) / 1000.0,
            t / 1000.0 + (u / 1000.0 * std::fabs(end - start)) / 1000.0};
}

bool CAlignment6d::WithinTolerance(double xxUm, double yyUm, double t, double u, double lengthFactor) {
    // Both readings must lie within plus or minus t + u·lengthFactor, inclusive. Example: t 10, u
    // 5 and factor 0.5 give a limit of 12.5, so xx 12 with yy -12.5 passes.
    const double limit = t + u * lengthFactor;
    return std::fabs(xxUm) <= limit && std::fabs(yyUm) <= limit;
}

CAlignment6d::Orientation CAlignment6d::ChoiceOrientation(int choice) {
    // Menu choices 0 to kChoiceCount-1 map to fixed orientations; X and Y choices carry the same
    // axis of alignment that AlignAxis assigns.
    static const Orientation choices[kChoiceCount] = {
        {AOM_X, AOA_X, ADS_POSITIVE}, {AOM_X, AOA_X, ADS_NEGATIVE}, {AOM_Y, AOA_Y, ADS_POSITIVE},
        {AOM_Y, AOA_Y, ADS_NEGATIVE}, {AOM_Z, AOA_X, ADS_POSITIVE}, {AOM_Z, AOA_X, ADS_NEGATIVE},
        {AOM_Z, AOA_Y, ADS_POSITIVE}, {AOM_Z, AOA_Y, ADS_NEGATIVE},
    };
    // An out-of-range choice gives a default-constructed Orientation.
    return choice >= 0 && choice < kChoiceCount ? choices[choice] : Orientation{};
}

std::string CAlignment6d::AxisIndicator(const Orientation& o) {
    static const char* axes[] = {"X - Axis", "Y - Axis", "Z - Axis"};
    std::string text = "ALIGNMENT AXIS: ";
    // The name array is indexed by aom directly, and an aom outside X to Z prints "?", as do an
    // unknown axis of alignment for Z and an unset sense.
    text += o.aom >= AOM_X && o.aom <= AOM_Z ? axes[o.aom] : "?";
    if (o.aom == AOM_Z)
        text += o.aoa == AOA_X ? " from X" : o.aoa == AOA_Y ? " from Y" : " from ?";
    text += ", ";
    text += o.sense == ADS_POSITIVE ? "Positive" : o.sense == ADS_NEGATIVE ? "Negative" : "?";
    return text;
}

// ---- start and end ----

void CAlignment6d::AlignAxis(const CCmmCalibrationTemplate& calTemplate, const CAxisData& axis) {
    // Any action still running from an earlier alignment ends before its state is replaced.
    AbortAction();
    m_template = calTemplate;
    m_axis = axis;
    m_active = true;
    m_orientation.aom = axis.GetAOM();
    // For Z the axis of alignment stays none until auto-detection or a menu choice sets it.
    m_orientation.aoa = axis.GetAOM() == AOM_X ? AOA_X : axis.GetAOM() == AOM_Y ? AOA_Y : AOA_NONE;
    // An unset sense makes step 2 run auto-detection; a known sense goes straight to the
    // translations.
    m_orientation.sense = axis.GetADS();
    m_initial = tagCMMPOS();
    // Rotation and the move to the initial position are refused until the translations set an
    // initial position.
    m_initialKnown = false;
    m_lengthFactor = 0.0;
    m_aligned = false;
    m_nextText = "Next";
    // Laser problems are only reported here; the alignment starts anyway.
    if (CLaser6D* laser = Laser()) {
        if (laser->SetExpCoeff(axis.GetScaleExpCoeff()) == instr::kErrExpCoeff)
            fw::MessageBox(laser->GetErrorCause(), fw::MB_ICONEXCLAMATION);
        if (laser->Capture(CAPTURE_ALL) == instr::kSuccess) {
            std::string text;
            enStatusIFM status{};
            if (laser->GetStatusIFM(text, status) == instr::kSuccess && status == STATUS_IFM_BEAM_PATH)
                fw::MessageBox(kPathError, fw::MB_ICONINFORMATION);
        } else {
            fw::MessageBox(kLaserNotReady, fw::MB_ICONEXCLAMATION);
        }
    }
    if (axis.GetRollMethod() == RM_DIRECT)
        fw::MessageBox(kRollByLevels, fw::MB_ICONINFORMATION);
    uint32_t tolerance = 0, perLength = 0;
    m_template.GetAlignTolerance(tolerance, perLength);
    // The inner zones start at twice the alignment tolerance; the rotation narrows and widens them
    // later, and the move to the initial position restores them.
    m_monitor.SetRange(-120, 120, -120, 120);
    MonitorZones(2.0 * tolerance);
    if (CCMMCtrl* cmm = Cmm())
        CAlignment1d::SetupCmmForAlignment(*cmm, m_template);
    // Step 0 only sets the welcome page and ends at once.
    SetWizardStep(0);
}

void CAlignment6d::Abort() {
    AbortAction();
    // AbortAction already lowers this flag when an action ran; it is lowered here as well for the
    // case without an action.
    m_stepRunning = false;
    m_display.SetTestTimer(false);
    const bool wasActive = m_active;
    m_active = false;
    m_step = 0;
    m_orientation = Orientation{};
    m_initialKnown = false;
    m_axis = CAxisData();
    m_template = CCmmCalibrationTemplate();
    m_instruction = kWelcome;
    m_title = "Step 0 of 4";
    m_nextText = "Next";
    Notify();
    // Only an active alignment reports the abort, so a second Abort tells the display nothing.
    if (wasActive)
        m_display.Aborted();
}

void CAlignment6d::MonitorZones(double innerUm) {
    // Rounded to the nearest integer; for example a tolerance of 10.4 gives 20.8, which becomes
    // 21.
    const int inner = int(std::lround(innerUm));
    m_monitor.SetSensitivityZones(inner, inner, kOuterZone, kOuterZone);
}

bool CAlignment6d::AlignmentLimits(double& start, double& end) const {
    return CAlignment1d::AlignmentLimits(m_axis, m_orientation.sense, start, end);
}

// ---- the wizard's steps ----

void CAlignment6d::SetNextWizardStep() {
    // From step 4, Next enters the finishing step 5, whose default branch calls FinishAlignment;
    // beyond that, Next is ignored.
    if (!m_active || Busy() || m_step >= 5)
        return;
    SetWizardStep(m_step + 1);
}

void CAlignment6d::SetWizardStep(unsigned step) {
    // The page shown before the change is kept so that RefuseStep can restore it when the step
    // cannot start its action.
    m_before = Shown{m_step, m_title, m_instruction, m_nextText};
    m_step = step;
    // Stage 0 makes StepStage run the step from its beginning.
    m_stage = 0;
    m_stepRunning = true;
    ContinueStep();
}

void CAlignment6d::RefuseStep() {
    m_step = m_before.step;
    m_title = m_before.title;
    m_instruction = m_before.instruction;
    m_nextText = m_before.nextText;
    EndStep();
}

void CAlignment6d::EndStep() {
    m_stepRunning = false;
    Notify();
}

void CAlignment6d::ContinueStep() {
    // An action that ends while it starts comes back here; the loop below carries on then.
    if (m_inStep)
        return;
    m_inStep = true;
    // Each StepStage call either advances the stage, ends the step with EndStep, or starts an
    // action; a started action stops the loop until its FinishAction calls ContinueStep again.
    while (m_stepRunning && m_action == Action::kNone)
        StepStage();
    m_inStep = false;
    Notify();
}

void CAlignment6d::StepStage() {
    switch (m_step) {
    case 0:
        m_instruction = kWelcome;
        m_title = "Step 0 of 4";
        m_nextText = "Next";
        EndStep();
        return;
    case 1:
        m_instruction = kMountHead;
        m_title = "Step 1 of 4";
        EndStep();
        return;
    case 2:
        m_title = "Step 2 of 4";
        if (m_stage == 0) {
            m_detectAttempts = 0;
            m_stage = 1;
        }
        if (m_stage == 1) {
            // The sense is already known, either given by the axis, chosen from the menu, or found
            // by the detection that has just ended.
            if (m_orientation.sense != ADS_UNSET) {
                m_stage = 2;
                return;
            }
            // The first attempt runs without asking; a later attempt means the previous detection
            // matched no pattern.
            if (m_detectAttempts > 0 &&
                fw::MessageBox(kNotDetermined, fw::MB_RETRYCANCEL | fw::MB_ICONEXCLAMATION) != fw::IDRETRY) {
                SetWizardStep(1);
                return;
            }
            ++m_detectAttempts;
            // A refused start has told the operator why; asking to retry would only repeat it.
            if (!Start(Action::kAutoDetect))
                SetWizardStep(1);
            return;
        }
        if (m_stage == 2) {
            // The orientation is written into the axis data that FinishAlignment hands back.
            m_axis.SetADS(enAxisDirectionSense(m_orientation.sense));
            m_axis.SetAOA(enAxisOfAlignment(m_orientation.aoa));
            m_stage = 3;
            // Stage 3 is set first, so when the translations finish, the loop shows the
            // misalignment page.
            if (!AlignmentLimits(m_start, m_end) || !Start(Action::kTranslations))
                RefuseStep();
            return;
        }
        m_instruction = fw::FormatShown(kMisalignment, m_start, m_end);
        EndStep();
        return;
    case 3:
        m_title = "Step 3 of 4";
        if (m_stage == 0) {
            m_stage = 1;
            if (!Start(Action::kRotation))
                RefuseStep();
            return;
        }
        // Step 3 resumes here once the rotation has ended, and chooses its text from a fresh
        // alignment test.
        m_instruction = IsAligned() ? kAlignedEnough : kUseKnobs;
        EndStep();
        return;
    case 4:
        m_title = "Step 4 of 4";
        if (m_stage == 0) {
            m_stage = 1;
            if (!Start(Action::kMoveToInitPos))
                RefuseStep();
            return;
        }
        if (IsAligned()) {
            m_instruction = kCongratulations;
            m_nextText = "Finish";
        } else {
            m_instruction = kNotSufficient;
            m_title = "Step 1 of 4";
            // The page now reads Step 1 while the step is 0, so Next continues with step 1.
            m_step = 0;
        }
        EndStep();
        return;
    default:
        // Step 5 ends the running step before finishing, so the step is no longer running when the
        // display is told.
        EndStep();
        FinishAlignment();
        return;
    }
}

void CAlignment6d::FinishAlignment() {
    // The result goes back to the 6-D calibration wizard only.
    if (!m_document.GetWizard6d()) {
        // Staying on step 4 means the next Next runs the finishing again.
        m_step = 4;
        return;
    }
    CStepDataGenerator reading(enAxisOfMeasurement(m_orientation.aom), enAxisOfAlignment(m_orientation.aoa),
                               enAxisDirectionSense(m_orientation.sense), Laser(), CAPTURE_ALL);
    const int result = reading.Generate();
    // Only the results 0 and -6 let the finishing go on.
    if (result != 0 && result != -6) {
        fw::MessageBox(reading.GetError(), fw::MB_ICONEXCLAMATION);
        m_step = 4;
        return;
    }
    unsigned mask = 0;
    // Which sensors must be in range depends on the roll method; straightness roll with aux roll
    // checks none.
    if (m_axis.GetRollMethod() == RM_FROM_STRAIGHTNESS && !m_axis.GetAuxRoll())
        mask = 103;
    else if (m_axis.GetRollMethod() == RM_DIRECT)
        mask = 127;
    if (mask && !reading.GetData().IsRangeValid(mask)) {
        std::string names;
        // Builds a comma-separated list of the names of masked data types whose range flag is
        // false.
        for (int type = 0; type < kNoOfDataTypes; ++type)
            if ((mask & DataTypeBit(type)) && !reading.GetData().GetRangeFlag(type))
                names += std::string(names.empty() ? "" : ", ") + DataTypeName(type);
        fw::MessageBox(fw::Format(kSensorsOutOfRange, names.c_str()), fw::MB_ICONEXCLAMATION);
        m_step = 4;
        return;
    }
    m_display.SetTestTimer(false);
    if (CCMMCtrl* cmm = Cmm())
        for (const auto& [key, value] : m_template.GetParMapCal()) {
            std::string current;
            if (cmm->GetParameter(key, current) == CMM_READY && current == value)
                continue;
            if (cmm->SetParameter(key, value) != CMM_READY) {
                fw::MessageBox(fw::Format(CRunTexts::kParameterFailed, key.c_str(), value.c_str()),
                               fw::MB_ICONERROR);
                break;
            }
        }
    // Copied before clearing, so the display receives the axis with the sense and axis of
    // alignment set during the alignment.
    const CAxisData aligned = m_axis;
    m_active = false;
    m_axis = CAxisData();
    m_template = CCmmCalibrationTemplate();
    Notify();
    m_display.Finished(aligned);
}

// ---- the menu ----

bool CAlignment6d::OrientationKnown() const {
    const Orientation& o = m_orientation;
    // A known orientation needs X, Y or Z and a set sense; Z also needs X or Y as its axis of
    // alignment.
    if (o.aom < AOM_X || o.aom > AOM_Z || o.sense == ADS_UNSET)
        return false;
    return o.aom != AOM_Z || o.aoa == AOA_X || o.aoa == AOA_Y;
}

bool CAlignment6d::CanAutoDetect() {
    CLaser6D* laser = Laser();
    // Triggers a fresh capture and applies the same status and signal checks that Read applies
    // during detection.
    if (!m_active || Busy() || !laser || laser->Capture(CAPTURE_ALL) != instr::kSuccess)
        return false;
    std::string text;
    enStatusIFM status{};
    tagSENSOR xx, yy;
    return laser->GetStatusIFM(text, status) == instr::kSuccess && status == STATUS_IFM_NORMAL &&
           laser->GetSensor(SENSOR_XX, xx) == instr::kSuccess && xx.signal > 0 &&
           laser->GetSensor(SENSOR_YY, yy) == instr::kSuccess && yy.signal > 0;
}

bool CAlignment6d::CanChoose(int choice) const {
    // Only the choices of the current measured axis are offered, so sense, and for Z the axis of
    // alignment, are what can change.
    return m_active && !Busy() && ChoiceOrientation(choice).aom == m_orientation.aom;
}

bool CAlignment6d::IsChosen(int choice) const {
    return ChoiceOrientation(choice) == m_orientation;
}

void CAlignment6d::Choose(int choice) {
    if (!CanChoose(choice))
        return;
    m_orientation = ChoiceOrientation(choice);
    // A sense set here lets step 2 skip detection and travels back with the axis data.
    m_axis.SetADS(enAxisDirectionSense(m_orientation.sense));
    m_axis.SetAOA(enAxisOfAlignment(m_orientation.aoa));
    Notify();
}

bool CAlignment6d::CanTranslate() const {
    return m_active && !Busy() && OrientationKnown();
}

bool CAlignment6d::CanRotate() {
    CLaser6D* laser = Laser();
    if (!CanTranslate() || !laser)
        return false;
    uint32_t tolerance = 0, perLength = 0;
    m_template.GetAlignTolerance(tolerance, perLength);
    tagSENSOR xx, yy;
    // The tolerance is divided by 1000 to match the sensor readings; for example a tolerance of 10
    // needs both readings within 0.01.
    return laser->GetSensor(SENSOR_XX, xx) == instr::kSuccess &&
           laser->GetSensor(SENSOR_YY, yy) == instr::kSuccess && std::fabs(xx.value) <= tolerance / 1000.0 &&
           std::fabs(yy.value) <= tolerance / 1000.0;
}

bool CAlignment6d::CanMoveToInitPos() const {
    const Orientation& o = m_orientation;
    const bool axisKnown = o.aom >= AOM_X && o.aom <= AOM_Z && (o.aom != AOM_Z || o.aoa != AOA_NONE);
    // Checks m_busy directly, and requires an initial position from the translations.
    return m_active && !m_busy && axisKnown && m_initialKnown;
}

// ---- the actions ----

bool CAlignment6d::Start(Action action) {
    if (!m_active || m_busy || action == Action::kNone)
        return false;
    // Refreshes m_start and m_end, which the rotation moves to.
    if (action == Action::kRotation && !AlignmentLimits(m_start, m_end))
        return false;
    // Without an initial position these moves would drive to the machine's origin.
    if ((action == Action::kRotation || action == Action::kMoveToInitPos) && !m_initialKnown) {
        fw::MessageBox(kNoInitialPosition, fw::MB_ICONEXCLAMATION);
        return false;
    }
    if (!Prepare())
        return false;
    // Continue runs the phases up to the first wait, so a failure in phase 0 ends the action
    // before Start returns true.
    m_action = action;
    m_phase = 0;
    m_wait = Wait::kNone;
    Continue();
    return true;
}

bool CAlignment6d::Prepare() {
    // Next stays disabled while the checks run; each refusal enables it again.
    m_nextEnabled = false;
    Notify();
    CCMMCtrl* cmm = Cmm();
    const auto refuse = [this](const std::string& text, unsigned icon) {
        if (!text.empty())
            fw::MessageBox(text, icon);
        m_nextEnabled = true;
        Notify();
        return false;
    };
    if (!cmm)
        return refuse(kNoCmm, fw::MB_ICONEXCLAMATION);
    // A refusal's box shows only what these commands reported.
    cmm->MarkErrorsRead();
    enHWStatusHomed homed = HOMED_UNKNOWN;
    if (cmm->GetHomedStatus(homed) == CMM_ERROR)
        return refuse(cmm->GetLastError(), fw::MB_ICONERROR);
    if (homed == NOT_HOMED)
        return refuse(kNotHomed, fw::MB_ICONEXCLAMATION);
    const enCMMStatus start = cmm->SetEStopState(0, "");
    if (start == CMM_ERROR)
        return refuse(cmm->GetLastError(), fw::MB_ICONERROR);
    // The operator declined to put the machine in start: nothing may move.
    if (start == CMM_COMMAND_CANCELD)
        return refuse("", 0);
    m_display.SetTestTimer(false);
    // The test timer stays off while the action runs; FinishAction turns it back on for an active
    // alignment.
    m_busy = true;
    return true;
}

void CAlignment6d::FinishAction(const std::string& message, const std::string& status) {
    if (!message.empty())
        fw::MessageBox(message, fw::MB_ICONINFORMATION);
    // An empty status falls back to the ready text.
    m_status = status.empty() ? kReady : status;
    m_busy = false;
    m_action = Action::kNone;
    m_wait = Wait::kNone;
    m_animation = false;
    m_display.SetTestTimer(m_active);
    m_nextEnabled = true;
    Notify();
    // The step resumes at its saved stage unless AbortAction has lowered the running flag.
    ContinueStep();
}

void CAlignment6d::AbortAction() {
    if (m_action == Action::kNone)
        return;
    // Lowered before the finish so that the ContinueStep called by FinishAction does not resume
    // the step.
    m_stepRunning = false;
    FinishAction("", "Action aborted");
}

// Each failure already ends the action with its message, so callers only return when this gives
// false.
bool CAlignment6d::Read(Reading& reading, bool withLinear) {
    CLaser6D* laser = Laser();
    if (!laser || laser->Capture(CAPTURE_ALL) != instr::kSuccess) {
        FinishAction(kNoRecord);
        return false;
    }
    std::string text;
    enStatusIFM status{};
    if (laser->GetStatusIFM(text, status) != instr::kSuccess || status != STATUS_IFM_NORMAL) {
        FinishAction(kLaserNotReady);
        return false;
    }
    // Only the detection needs the linear reading; otherwise reading.linear is left as it was.
    if (withLinear)
        laser->GetValueIFM(reading.linear);
    tagSENSOR xx, yy;
    if (laser->GetSensor(SENSOR_XX, xx) != instr::kSuccess || xx.signal <= 0) {
        FinishAction(kLowXX);
        return false;
    }
    if (laser->GetSensor(SENSOR_YY, yy) != instr::kSuccess || yy.signal <= 0) {
        FinishAction(kLowYY);
        return false;
    }
    reading.xx = xx.value;
    reading.yy = yy.value;
    return true;
}

bool CAlignment6d::ReadPosition(tagCMMPOS& position) {
    CCMMCtrl* cmm = Cmm();
    // Without a CMM this gives false, just as a refused position query does.
    return cmm && cmm->GetPosition(position) == CMM_READY;
}

void CAlignment6d::Move(const tagCMMPOS& target, int flag) {
    // Shown before the CMM is told: a driver that waits inside its move shows it meanwhile.
    Notify();
    if (CCMMCtrl* cmm = Cmm())
        cmm->MoveTo(target.x, target.y, target.z, flag == 0 ? 0.0f : target.w, flag);
}

std::string CAlignment6d::CmmActivity() const {
    // Idle gives an empty text; otherwise the text reflects the current wait.
    if (m_action == Action::kNone)
        return {};
    return m_wait == Wait::kSettle ? CRunTexts::kStabilizing : CRunTexts::kMoving;
}

std::string CAlignment6d::CmmState() const {
    CCMMCtrl* cmm = Cmm();
    // Without a connected CMM the not-connected string is shown in place of the system status.
    return cmm && cmm->IsConnected() ? cmm->GetSystemStatus() : fw::LoadString(ids::kStrLevelNotConnected);
}

void CAlignment6d::WaitForCmm() {
    m_status = "Waiting for CMM...";
    // A set wait makes Continue return; Tick then polls the CMM until it is no longer busy.
    m_wait = Wait::kCmm;
    m_waitStart = Now();
    Notify();
}

void CAlignment6d::Stabilize(unsigned ms) {
    m_status = CRunTexts::kStabilizing;
    m_wait = Wait::kSettle;
    // Tick keeps returning kWaiting until this many milliseconds have passed since m_waitStart.
    m_waitMs = ms;
    m_waitStart = Now();
    Notify();
}

CAlignment6d::Poll CAlignment6d::Tick() {
    // Without an action there is nothing left to poll.
    if (m_action == Action::kNone)
        return Poll::kDone;
    if (m_wait == Wait::kCmm) {
        CCMMCtrl* cmm = Cmm();
        if (!cmm) {
            FinishAction(kNoPosition);
            return Poll::kDone;
        }
        // Any status other than busy counts as the end of the move; a move still busy after
        // kCmmWaitLimitMs ends the action with the timeout text.
        if (cmm->GetStatus(0) == CMM_BUSY) {
            if (Now() - m_waitStart < kCmmWaitLimitMs)
                return Poll::kWaiting;
            FinishAction(kCmmTimeout);
            return Poll::kDone;
        }
        m_wait = Wait::kNone;
    } else if (m_wait == Wait::kSettle) {
        if (Now() - m_waitStart < m_waitMs)
            return Poll::kWaiting;
        m_wait = Wait::kNone;
    }
    // Continue runs the following phases until the next wait, or until the action ends.
    Continue();
    return m_action == Action::kNone ? Poll::kDone : Poll::kWaiting;
}

void CAlignment6d::Continue() {
    // Each Run function increments m_phase before acting, so returning after a wait makes the next
    // pass run the following phase.
    while (m_action != Action::kNone && m_wait == Wait::kNone) {
        switch (m_action) {
        case Action::kAutoDetect:
            RunAutoDetect();
            break;
        case Action::kTranslations:
            RunTranslations();
            break;
        case Action::kRotation:
            RunRotation();
            break;
        case Action::kMoveToInitPos:
            RunMoveToInitPos();
            break;
        default:
            return;
        }
    }
}

void CAlignment6d::RunAutoDetect() {
    switch (m_phase++) {
    case 0: {
        // The box is shown here, so FinishAction gets no further message.
        if (!ReadPosition(m_p)) {
            fw::MessageBox(kNoPosition, fw::MB_ICONERROR);
            FinishAction("");
            return;
        }
        if (!Read(m_base, true))
            return;
        m_status = "Make delta X move...";
        m_animation = true;
        tagCMMPOS target = m_p;
        // The point before the move and the baseline reading are taken first, so Classify compares
        // readings across exactly one delta move.
        target.x += float(kDelta);
        Move(target, 0);
        WaitForCmm();
        return;
    }
    case 1:
        Stabilize(kDetectSettleMs);
        return;
    case 2: {
        m_animation = false;
        if (!Read(m_movedX, true))
            return;
        m_status = "Make delta Y move...";
        tagCMMPOS target = m_p;
        // Starts from the original point, not the X-moved one, so this single move also undoes the
        // X offset.
        target.y += float(kDelta);
        Move(target, 0);
        WaitForCmm();
        return;
    }
    case 3:
        Stabilize(kDetectSettleMs);
        return;
    case 4: {
        if (!Read(m_movedY, true))
            return;
        // Classification happens before the move back; phase 5 finishes right after the CMM
        // arrives, without settling.
        m_orientation = Classify(m_base, m_movedX, m_movedY, m_orientation);
        m_status = "Moving Back...";
        Notify();
        if (CCMMCtrl* cmm = Cmm())
            cmm->MoveTo(m_p, 0);
        WaitForCmm();
        return;
    }
    default:
        FinishAction("");
        return;
    }
}

void CAlignment6d::RunTranslations() {
    const int aom = m_orientation.aom;
    switch (m_phase++) {
    case 0: {
        m_status = "Correcting translations...";
        m_animation = true;
        if (!AlignmentLimits(m_start, m_end) || !ReadPosition(m_p)) {
            FinishAction(kError);
            return;
        }
        tagCMMPOS target = m_p;
        // Only the measured-axis coordinate moves to the start; the other two keep their values.
        Coordinate(target, aom) = float(m_start);
        Move(target, 1);
        WaitForCmm();
        return;
    }
    case 1:
        Stabilize(kTranslationSettleMs);
        return;
    case 2:
        if (!ReadPosition(m_s)) {
            FinishAction(kError);
            return;
        }
        // Commands a move to the position just read, so the next reading shows how far the machine
        // ends short.
        Move(m_s, 0);
        WaitForCmm();
        return;
    case 3:
        Stabilize(kTranslationSettleMs);
        return;
    case 4: {
        tagCMMPOS q;
        if (!ReadPosition(q)) {
            fw::MessageBox(kNoPosition, fw::MB_OK);
            FinishAction("");
            return;
        }
        // The machine stops short by its lag; aiming beyond by the same amount lands on S.
        m_lag = tagCMMPOS();
        // Example: S.x 100 with Q.x 99.8 gives a lag of 0.2, so the initial position aims at
        // 100.2.
        m_lag.x = m_s.x - q.x, m_lag.y = m_s.y - q.y, m_lag.z = m_s.z - q.z;
        m_initial = m_s;
        m_initial.x += m_lag.x, m_initial.y += m_lag.y, m_initial.z += m_lag.z;
        m_initialKnown = true;
        Move(m_initial, 0);
        WaitForCmm();
        return;
    }
    case 5:
        Stabilize(kTranslationSettleMs);
        return;
    case 6: {
        Reading r;
        if (!Read(r, false))
            return;
        // The correction applies only when both straightness readings are below 2; larger readings
        // leave the initial position uncorrected before the final move.
        if (std::fabs(r.xx) < 2.0 && std::fabs(r.yy) < 2.0)
            CorrectInitialPosition(m_initial, m_orientation, m_axis.GetAuxRoll() != 0, r.xx, r.yy);
        Move(m_initial, 0);
        WaitForCmm();
        return;
    }
    case 7:
        Stabilize(kFinalSettleMs);
        return;
    default:
        FinishAction("");
        return;
    }
}

void CAlignment6d::RunRotation() {
    uint32_t t = 0, u = 0;
    m_template.GetAlignTolerance(t, u);
    // The zones are recomputed on each call from the current limits and tolerance.
    const Zones zones = RotationZones(t, u, m_start, m_end);
    switch (m_phase++) {
    case 0: {
        // The near zone covers the first reading at the initial position; the far zone is set
        // before travelling to the end.
        MonitorZones(2.0 * zones.nearMm * 1000.0);
        Reading first;
        if (!Read(first, false))
            return;
        MonitorZones(2.0 * zones.farMm * 1000.0);
        m_status = "System determines misalignment...";
        m_animation = true;
        tagCMMPOS target = m_initial;
        Coordinate(target, m_orientation.aom) = float(m_end);
        Move(target, 0);
        WaitForCmm();
        return;
    }
    case 1:
        // The travel in metres for WithinTolerance; for example start 100 and end 600 give 0.5.
        m_lengthFactor = std::fabs(m_end - m_start) / 1000.0;
        m_status = "Correcting translational misalignment...";
        Stabilize(kRotationSettleMs);
        return;
    default: {
        tagCMMPOS position;
        // A failed position or laser reading ends the action with its own message; success leaves
        // the status at the verifying text.
        if (!ReadPosition(position)) {
            fw::MessageBox(kNoPosition, fw::MB_ICONERROR);
            FinishAction("");
            return;
        }
        Reading second;
        if (!Read(second, false))
            return;
        // The operator now turns the laser's knobs until the alignment test passes.
        FinishAction("", "Verifying Alignment...");
        return;
    }
    }
}

void CAlignment6d::RunMoveToInitPos() {
    uint32_t t = 0, u = 0;
    m_template.GetAlignTolerance(t, u);
    switch (m_phase++) {
    case 0:
        m_status = "Moving to initial position...";
        m_animation = true;
        Move(m_initial, 0);
        WaitForCmm();
        return;
    case 1:
        // Back at the initial position, the test again uses the tolerance without a length share,
        // and the inner zones return to twice the tolerance.
        m_lengthFactor = 0.0;
        MonitorZones(2.0 * t);
        Stabilize(kInitSettleMs);
        return;
    default:
        // The CMM ended its move there: it stands at the initial position, which stays known for the
        // rotation that starts from it.
        FinishAction("");
        return;
    }
}

// ---- the alignment test ----

bool CAlignment6d::IsAligned() {
    CLaser6D* laser = Laser();
    uint32_t t = 0, u = 0;
    m_template.GetAlignTolerance(t, u);
    // These values are replaced only by readings from a sensor with signal; the beam flag decides
    // the result without them.
    double xx = 1.0, yy = 1.0;
    bool read = laser && laser->Capture(CAPTURE_ALL) == instr::kSuccess;
    // A straightness sensor without beam reads nothing: the beam is lost, not aligned.
    bool beam = read;
    tagSENSOR sensor;
    if (read && laser->GetSensor(SENSOR_XX, sensor) == instr::kSuccess && sensor.signal > 0)
        xx = sensor.value * 1000.0;
    else
        beam = false;
    if (read && laser->GetSensor(SENSOR_YY, sensor) == instr::kSuccess && sensor.signal > 0)
        yy = sensor.value * 1000.0;
    else
        beam = false;
    m_aligned = beam && WithinTolerance(xx, yy, t, u, m_lengthFactor);
    // While an action runs, its own status text stays on display.
    if (!m_busy)
        m_status = m_aligned ? kReady : kNotAligned;
    Notify();
    return m_aligned;
}
