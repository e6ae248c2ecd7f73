/*
 * Drives one single-axis test without its window. When the dialog opens it reads the CMM's
 * temperature and volumetric compensation and its probe pin, and it decides which controls the
 * dialog enables. Before each alignment or test it checks the CMM and the fields, then builds the
 * working axis and a one-axis template. Start hands these to the run, and OnRunFinished stores the
 * result and counts tests against the repeat count. Between repeated tests the window polls
 * OnWaitTick until NextStart; in cycle mode the CMM moves back and forth along the axis meanwhile,
 * with m_collecting, m_waiting and m_testNo shared by all these calls.
 */
#include "runs/AxisMeasSetup.h"

#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "document/StepCheck.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "instruments/Laser1D.h"
#include "instruments/Laser6D.h"
#include "instruments/LevelCtrl.h"
#include "resources/StringIds.h"
#include "runs/CmmSetupReads.h"
#include "runs/DataColl1D.h"
#include "runs/RunEquipment.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kNoCmm = "Data collection aborted!\nNo CMM is connected.";
constexpr const char* kNotStarted = "The data collection could not be started.";
constexpr const char* kTempCompNotOff = "The temperature compensation could not be switched off.";
constexpr const char* kAxisNames[] = {"X-Axis", "Y-Axis", "Z-Axis"};
// The data bits of the error-type radios in their order.
constexpr unsigned kBits[] = {DTB_LINEAR, DTB_HOR_STRAIGHTNESS, DTB_VER_STRAIGHTNESS, DTB_ROLL, DTB_PITCH,
                              DTB_YAW};

// The context must hold a clock, because it is dereferenced without a check.
fw::Clock& Clock() {
    return *fw::Context().clock;
}

// The soft limits hold what the controller is told to move to. A driver that adds the probe pin's
// offset to every move (so that the pin's tip reaches the target) sends the run's target plus that
// offset; the run's travel is therefore the soft limits less what the driver adds, so that its
// last step and the overshoot after it stay inside them. A driver that sends the target as it is
// adds nothing.
void LimitsOf(const tagCMMLIMITS& limits, const tagCMMAXES& added, int axis, double& plus, double& minus) {
    // Row i holds axis i's plus and minus limit. The axis index is not checked here, so callers
    // pass only 0, 1 or 2. For example, zPlus 0, zMinus -600 and an added z of -25 give plus 25
    // and minus -575.
    const float pairs[3][2] = {
        {limits.xPlus, limits.xMinus}, {limits.yPlus, limits.yMinus}, {limits.zPlus, limits.zMinus}};
    const float offsets[3] = {added.x, added.y, added.z};
    plus = double(pairs[axis][0]) - double(offsets[axis]);
    minus = double(pairs[axis][1]) - double(offsets[axis]);
}

} // namespace

// Without a given run a CDataColl1D on the equipment is made, so m_run is set from here on.
CAxisMeasSetup::CAxisMeasSetup(COrvaneDoc& doc, CRunEquipment& equipment,
                               std::unique_ptr<CDataCollection> run)
    : m_doc(doc), m_equipment(equipment), m_run(std::move(run)) {
    if (!m_run)
        m_run = std::make_unique<CDataColl1D>(&equipment);
}

CAxisMeasSetup::~CAxisMeasSetup() = default;

// ---- compensation ----

std::vector<std::string> CAxisMeasSetup::ReadCompensation(CCMMCtrl& cmm) {
    // Each flag records whether its value came from the CMM. A failed read leaves its value at 0,
    // which means none or off.
    enTempCompType type = TEMPCOMP_NONE;
    m_modelRead = CCmmSetupReads::ReadTwice([&] { return cmm.GetTempComp(type); });
    m_tempCompModel = m_modelRead ? int(type) : 0;
    // Without a model there is no temperature compensation to switch.
    int enabled = 0;
    // With model 0 the enabled state counts as read without asking the CMM. It counts as unread
    // when the model itself was not read.
    m_tempEnabledRead =
        m_modelRead &&
        (m_tempCompModel == 0 || CCmmSetupReads::ReadTwice([&] { return cmm.GetTempCompEnabled(enabled); }));
    // Temperature compensation counts as on only when it was read, a model exists and the CMM
    // reported it on.
    m_tempCompEnabled = m_tempEnabledRead && m_tempCompModel != 0 && enabled ? 1 : 0;
    int volComp = 0;
    m_volCompRead = CCmmSetupReads::ReadTwice([&] { return cmm.GetVolComp(volComp); });
    m_volComp = m_volCompRead && volComp ? 1 : 0;
    std::vector<std::string> unread;
    // The enabled state is listed only when the model was read, so one failed read never gives two
    // entries.
    if (!m_modelRead)
        unread.push_back("its temperature compensation model");
    else if (!m_tempEnabledRead)
        unread.push_back("whether its temperature compensation is on");
    if (!m_volCompRead)
        unread.push_back("whether its volumetric compensation is on");
    return unread;
}

// Without a CMM nothing is read, and the fields and read flags keep what they hold.
void CAxisMeasSetup::Initialize(Fields& fields) {
    CCMMCtrl* cmm = m_equipment.GetCMMCtrl();
    if (!cmm)
        return;
    // What the boxes below show is only what these commands reported.
    cmm->MarkErrorsRead();
    // Compensation items and the probe pin collect in one list so that a single message names
    // every failure.
    std::vector<std::string> unread = ReadCompensation(*cmm);
    // Temperature compensation goes only together with the volumetric one.
    if (CompensationRead() && !m_volComp && m_tempCompEnabled) {
        if (cmm->SetTempCompEnabled(0) == CMM_READY)
            m_tempCompEnabled = 0;
        else
            fw::MessageBox(CCmmSetupReads::WithCmmText(kTempCompNotOff, cmm), fw::MB_ICONERROR);
    }
    tagPROBEPIN pin;
    // When the read fails, the fields keep their current pin values and m_pinRead is false.
    m_pinRead = CCmmSetupReads::ReadTwice([&] { return cmm->GetProbePin(pin); });
    if (m_pinRead) {
        fields.pinX = pin.x;
        fields.pinY = pin.y;
        fields.pinZ = pin.z;
    } else {
        unread.push_back("its probe pin");
    }
    if (!unread.empty())
        fw::MessageBox(
            CCmmSetupReads::WithCmmText(fw::Format(fw::LoadString(ids::kStrSetupValuesNotRead).c_str(),
                                                   CCmmSetupReads::Listed(unread).c_str()),
                                        cmm),
            fw::MB_ICONEXCLAMATION);
}

std::string CAxisMeasSetup::TempCompText() const {
    if (!m_modelRead)
        return "Not read";
    // Any model other than sensors or parametric shows as "None".
    switch (m_tempCompModel) {
    case TEMPCOMP_SENSORS:
        return "Linear";
    case TEMPCOMP_PARAMETRIC:
        return "Parametric";
    default:
        return "None";
    }
}

// Temperature enabled with volumetric off still gives kCompOff; Initialize tries to switch the CMM
// out of that state.
CAxisMeasSetup::Compensation CAxisMeasSetup::GetCompensation() const {
    if (!m_volComp)
        return kCompOff;
    return m_tempCompEnabled ? kCompBoth : kCompOn;
}

// kCompOn and kCompBoth both switch volumetric on. Only that switch goes to the CMM here, and the
// temperature choice is kept locally. On busy or failure the state is left unchanged and false is
// returned.
bool CAxisMeasSetup::SetCompensation(Compensation comp) {
    CCMMCtrl* cmm = m_equipment.GetCMMCtrl();
    const int volComp = comp == kCompOff ? 0 : 1;
    if (cmm)
        cmm->MarkErrorsRead();
    // Without a CMM the status is CMM_ERROR, so the failure message is shown.
    const enCMMStatus status = cmm ? cmm->SetVolComp(volComp) : CMM_ERROR;
    if (status == CMM_BUSY) {
        fw::MessageBox(comp == kCompOff ? kVcOffBusy : kVcBusy, fw::MB_ICONEXCLAMATION);
        return false;
    }
    if (status != CMM_READY) {
        fw::MessageBox(CCmmSetupReads::WithCmmText(kVcFailed, cmm), fw::MB_ICONERROR);
        return false;
    }
    m_volComp = volComp;
    m_tempCompEnabled = comp == kCompBoth ? 1 : 0;
    // The CMM took the switch, and the run sets the temperature compensation as chosen here.
    m_volCompRead = m_tempEnabledRead = true;
    return true;
}

// ---- buttons ----

bool CAxisMeasSetup::LevelConnected() const {
    CLevelCtrl* level = m_equipment.GetLevelCtrl();
    return level && level->IsConnected();
}

bool CAxisMeasSetup::DocumentHasCompleteRun() const {
    const bool level = LevelConnected();
    // The axes are copied by value. The loop returns true at the first run below the required
    // count whose data type is complete. Roll counts only while a level is connected.
    for (int i = 0; i < m_doc.GetAxisCount(); ++i) {
        const CAxisData axis = m_doc.GetAxis(i);
        const CRunStatus status = axis.GetRunStatus();
        // The required count is capped at kMaxNoOfRuns, so a count of 1000 still scans only
        // kMaxNoOfRuns runs.
        const int runs = int(std::min<uint32_t>(axis.GetReqNoOfRuns(), kMaxNoOfRuns));
        for (int r = 0; r < runs; ++r)
            for (int t = 0; t < kNoOfDataTypes; ++t)
                if ((t != DT_ROLL || level) && status.GetStatus(r, t) == RUN_COMPLETE)
                    return true;
    }
    return false;
}

CAxisMeasSetup::Buttons CAxisMeasSetup::UpdateButtons(const Fields& fields) {
    Buttons buttons;
    buttons.rollText = LevelConnected() ? "Roll (By Levels)" : "Roll (By Straightness)";
    // While collecting, every control except Start stays disabled; Start defaults to enabled.
    if (m_collecting)
        return buttons;
    if (CLaser1D* laser = m_equipment.GetLaser1D()) {
        buttons.align = true;
        // Indexed by error type: both straightness types share the short straightness mode, and
        // roll, pitch and yaw share angular. Each call sets the laser's mode, so changing the
        // radio changes the laser.
        static constexpr enMeasMode kModes[] = {MEAS_MODE_LINEAR,
                                                MEAS_MODE_STRAIGHTNESS_SHORT,
                                                MEAS_MODE_STRAIGHTNESS_SHORT,
                                                MEAS_MODE_ANGULAR,
                                                MEAS_MODE_ANGULAR,
                                                MEAS_MODE_ANGULAR};
        if (fields.errorType >= 0 && fields.errorType < kNoOfDataTypes)
            laser->SetMeasurementMode(kModes[fields.errorType]);
    }
    buttons.fields = buttons.vcOnOff = buttons.ok = true;
    // Both compensations can be offered only when the CMM has a temperature model.
    buttons.vcBoth = m_tempCompModel != 0;
    // Apply needs volumetric compensation on and at least one complete run in the document.
    buttons.apply = m_volComp && DocumentHasCompleteRun();
    return buttons;
}

// ---- before a test ----

void CAxisMeasSetup::Refuse(const char* text, unsigned icon) const {
    fw::MessageBox(text, icon);
}

// Checks run in a fixed order: CMM present, compensation, E-stop, probe pin, limits, error type,
// axis, increment and step plan. Each refusal shows its message and returns 1. The probe pin is
// sent to the CMM and the display type and slot are set on the document before later checks can
// still refuse.
int CAxisMeasSetup::PrepareForDataCollection(const Fields& fields, unsigned& bits) {
    CCMMCtrl* cmm = m_equipment.GetCMMCtrl();
    if (!cmm) {
        Refuse(kNoCmm, fw::MB_ICONERROR);
        return 1;
    }
    // A test is stored with the compensation it ran under: one the CMM did not give is read again.
    if (!CompensationRead()) {
        cmm->MarkErrorsRead();
        // The read is repeated here; anything still unread refuses the test, so a test is never
        // stored with an unknown compensation.
        if (const std::vector<std::string> unread = ReadCompensation(*cmm); !unread.empty()) {
            fw::MessageBox(
                CCmmSetupReads::WithCmmText(fw::Format(fw::LoadString(ids::kStrSetupCompNotRead).c_str(),
                                                       CCmmSetupReads::Listed(unread).c_str()),
                                            cmm),
                fw::MB_ICONERROR);
            return 1;
        }
    }
    tagPROBEPIN pin;
    // The fields' doubles are narrowed to float for the CMM.
    pin.x = float(fields.pinX);
    pin.y = float(fields.pinY);
    pin.z = float(fields.pinZ);
    int inEStop = 0;
    cmm->MarkErrorsRead();
    // A state the CMM did not give is no machine start.
    if (!CCmmSetupReads::ReadTwice([&] { return cmm->GetEStopState(inEStop); })) {
        fw::MessageBox(CCmmSetupReads::WithCmmText(fw::LoadString(ids::kStrRunEStopNotRead), cmm),
                       fw::MB_ICONERROR);
        return 1;
    }
    // A nonzero state refuses the test with the Machine Start message.
    if (inEStop) {
        Refuse(kNoEStopRelease, fw::MB_ICONERROR);
        return 1;
    }
    if (cmm->SetupProbePin(pin) != CMM_READY) {
        Refuse(kProbePinNotSet, fw::MB_ICONERROR);
        return 1;
    }
    tagCMMLIMITS limits;
    // These limits are used only when a new axis is built.
    if (cmm->GetLimits(limits, enLimitsType(0)) != CMM_READY) {
        Refuse(kNoLimits, fw::MB_ICONERROR);
        return 1;
    }
    if (fields.errorType < 0 || fields.errorType >= kNoOfDataTypes) {
        Refuse(kNoErrorType, fw::MB_ICONEXCLAMATION);
        return 1;
    }
    // kBits follows the radios' order, so error type 3 gives DTB_ROLL.
    bits = kBits[fields.errorType];
    m_doc.SetDisplayDataType(fields.errorType);
    // This check comes after the data type was set on the document, so a refused axis still
    // changes the displayed type.
    if (fields.axis < 0 || fields.axis > 2) {
        Refuse(kNoAxis, fw::MB_ICONEXCLAMATION);
        return 1;
    }
    m_doc.SetDisplayAxisSlot(enAxis(fields.axis));

    const CAxisData existing = m_doc.GetAxis(enAxis(fields.axis));
    const bool exists = existing.GetAOM() != AOM_NONE;
    // Only the increment's magnitude is compared. For example, an existing axis with increment 10
    // and a field of -10 is reused, and its direction is set further down.
    const bool reuse = exists && existing.GetNominalIncrement() == std::abs(double(fields.increment)) &&
                       existing.GetStartOffset() == uint32_t(fields.startOffset) &&
                       existing.GetStopOffset() == uint32_t(fields.stopOffset);
    // A zero increment is refused before any axis is built or changed.
    if (fields.increment == 0) {
        Refuse(kZeroIncrement, fw::MB_ICONERROR);
        return 1;
    }
    CAxisData axis;
    if (reuse) {
        axis = existing;
    } else {
        const int kind = fields.errorType;
        axis = CAxisData(AT_RIGID, kAxisNames[fields.axis]);
        // An empty slot gives id 0; a slot that already holds an axis gets a fresh id from the
        // document.
        axis.SetId(exists ? m_doc.GenerateNewAxisId() : 0);
        axis.SetRollMethod(RM_FROM_STRAIGHTNESS);
        axis.SetSensorHeadOffset(0.0);
        axis.SetHysteresisIncrement(1);
        axis.SetNoOfPreAvg(0);
        // For this error type the first weight factor is 100 and the other two are 0.
        axis.SetSMWeightFactor(kind, 0, 100.0);
        axis.SetSMWeightFactor(kind, 1, 0.0);
        axis.SetSMWeightFactor(kind, 2, 0.0);
        axis.SetAOM(enAxisOfMeasurement(fields.axis));
        double plus = 0.0, minus = 0.0;
        LimitsOf(limits, cmm->MoveOffset(), fields.axis, plus, minus);
        // The third argument is the tolerance that GetNominalLimits later returns as its third
        // value.
        axis.SetNominalLimits(plus, minus, 10.0);
        axis.SetLimits(plus, minus);
    }
    // The fields always overwrite these values, even on a reused axis. That axis keeps its id,
    // limits and earlier results but takes the new parameters.
    axis.SetNominalIncrement(std::abs(double(fields.increment)));
    axis.SetADS(fields.increment < 0 ? ADS_NEGATIVE : ADS_POSITIVE);
    // Negative entries are clamped to 0 before the unsigned cast, so a start offset of -3 is
    // stored as 0.
    axis.SetStartOffset(uint32_t(std::max(0, fields.startOffset)));
    axis.SetStopOffset(uint32_t(std::max(0, fields.stopOffset)));
    axis.SetScaleExpCoeff(fields.scaleExpCoeff);
    axis.SetNoOfSamplesPerStep(uint32_t(std::max(0, fields.samples)));
    axis.SetStabilityLinear(fields.linearStability);
    axis.SetStabilityAngle(fields.angularStability);
    axis.SetPerAccel(uint32_t(std::max(0, fields.acceleration)));
    axis.SetPerVel(uint32_t(std::max(0, fields.velocity)));
    axis.SetIncrementCorrection(fields.incrementCorrection);
    axis.SetReqNoOfRuns(uint32_t(std::max(0, fields.runs)));
    axis.SetUsesVolcomp(m_volComp);
    // A line without a step, or with more than a run can take, is refused before its run is planned.
    if (const std::string noStep = CStepCheck::NoStepText(axis); !noStep.empty()) {
        Refuse(noStep.c_str(), fw::MB_ICONERROR);
        return 1;
    }
    if (CLaser6D* laser6d = m_equipment.GetLaser6D(); laser6d && laser6d->IsConnected()) {
        // With a connected 6-D laser, step requirement 0 is twice the step count and every data
        // type is marked as used.
        axis.SetRequiredSteps(0, uint32_t(2 * axis.GetNoOfSteps()));
        for (int t = 0; t < kNoOfDataTypes; ++t)
            axis.SetUsageInEM(0, t, 1);
    }
    // Off the Z axis, roll with a connected level is measured directly and uses the level's data
    // bits; on Z it stays derived from straightness.
    if (LevelConnected() && bits == DTB_ROLL && fields.axis != AXIS_Z) {
        axis.SetRollMethod(RM_DIRECT);
        bits = DTB_ROLL_LEVEL;
    }
    // Start, CycleMove and StoreResult use m_working and m_kind.
    m_working = axis;
    m_kind = fields.errorType;

    // The own template is rebuilt on every call with only the working axis and the compensation
    // state. The document's template changes only in its alignment speed and acceleration.
    m_template = CCmmCalibrationTemplate();
    m_template.GetAxisList().push_back(m_working);
    m_template.SetCompModels(-1, m_tempCompModel);
    m_template.SetTempCompEnabled(m_tempCompEnabled);
    CCmmCalibrationTemplate docTemplate = m_doc.GetCalTemplate();
    docTemplate.SetAlignPerAccel(uint32_t(std::max(0, fields.acceleration)));
    docTemplate.SetAlignPerVel(uint32_t(std::max(0, fields.velocity)));
    m_doc.SetCalTemplate(docTemplate);
    return 0;
}

// ---- alignment and tests ----

std::optional<CAlign1dRequest> CAxisMeasSetup::Align(const Fields& fields) {
    unsigned bits = 0;
    if (PrepareForDataCollection(fields, bits) != 0)
        return std::nullopt;
    // The flag keeps UpdateButtons from enabling controls until OnAlignEnded clears it.
    m_collecting = 1;
    return CAlign1dRequest{m_doc.GetCalTemplate(), m_working};
}

void CAxisMeasSetup::OnAlignEnded() {
    m_collecting = 0;
}

bool CAxisMeasSetup::Start(const Fields& fields) {
    // The first test's start time is taken before the checks. Later tests are scheduled from it,
    // so one late start does not shift the rest; while m_testNo stays 1, a refused attempt is
    // simply overwritten by the next.
    if (m_testNo == 1)
        m_firstStart = Clock().Now();
    unsigned bits = 0;
    if (PrepareForDataCollection(fields, bits) != 0)
        return false;
    if (!m_run->CollectAxisData(fw::Context().mainWindow, &m_working, &m_template, bits,
                                m_doc.GetCalInfo().GetCmmSerialNo(), 1)) {
        Refuse(kNotStarted, fw::MB_ICONERROR);
        return false;
    }
    m_collecting = 1;
    return true;
}

bool CAxisMeasSetup::OnRunFinished() {
    m_endedAsAborted = false;
    // A finish message with nothing collecting and no run running is ignored.
    if (!m_collecting && !m_run->IsRunning())
        return false;
    // The end-of-axis notice would stop an unattended sequence until someone answers it.
    const bool finished = m_run->DataCollFinished(m_repeatCount == 1);
    m_collecting = 0;
    // A run that did not finish ends as aborted and nothing is stored.
    if (!finished) {
        m_endedAsAborted = true;
        return false;
    }
    StoreResult(m_doc, m_working);
    ++m_testNo;
    // For example, with a count of 3, test 1 leaves m_testNo at 2 and a wait follows. Test 3
    // leaves 4, which is greater than 3, so the sequence resets and ends.
    if (m_testNo > m_repeatCount || m_run->AbortRequested()) {
        m_testNo = 1;
        return false;
    }
    // The wait starts with no move pending, and the first cycle move goes to the start position.
    m_waiting = true;
    m_moving = false;
    m_towardsEnd = false;
    m_stopReason.clear();
    return true;
}

void CAxisMeasSetup::OnRunAborted() {
    m_run->DataCollAborted();
    m_collecting = 0;
}

void CAxisMeasSetup::OnAbortByOperator() {
    // Abort is passed to the run only while it is collecting; the flag is cleared in either case.
    if (m_collecting)
        m_run->Abort();
    m_collecting = 0;
}

void CAxisMeasSetup::StoreResult(COrvaneDoc& doc, const CAxisData& working) {
    // The document replaces the axis with the working axis's id and appends one it does not hold
    // yet; a second, appended copy would keep a stale record of the first test beside the real one.
    doc.SetAxisData(&working, true);
}

// ---- the waiting between tests ----

void CAxisMeasSetup::SetRepeat(unsigned intervalMinutes, unsigned count, int cycle) {
    m_interval = intervalMinutes;
    // A count of 0 becomes 1, and any nonzero cycle value becomes 1.
    m_repeatCount = std::max(1u, count);
    m_cycle = cycle ? 1 : 0;
}

std::chrono::system_clock::time_point CAxisMeasSetup::NextStart() const {
    // m_testNo has already moved to the upcoming test. For example, with interval 10, test 3
    // starts 20 minutes after the first start.
    return m_firstStart + std::chrono::minutes(int64_t(m_testNo - 1) * m_interval);
}

std::string CAxisMeasSetup::RemainingText(std::chrono::seconds remaining) {
    // Negative durations show as 0. For example, 90061 s gives 1 day, 01 hours, 01 mins, 01 secs.
    const long long s = std::max<long long>(0, remaining.count());
    return fw::Format("%lld days, %02lld hours, %02lld mins, %02lld secs", s / 86400, s / 3600 % 24,
                      s / 60 % 60, s % 60);
}

std::string CAxisMeasSetup::WaitText() const {
    // Rounding up keeps 0.4 s left from showing 0 secs while still waiting.
    const auto remaining = std::chrono::ceil<std::chrono::seconds>(NextStart() - Clock().Now());
    return fw::Format(m_cycle ? kCycleText : kQuietText, m_testNo, m_repeatCount,
                      RemainingText(remaining).c_str());
}

void CAxisMeasSetup::StopWaiting(const std::string& reason) {
    m_waiting = false;
    m_moving = false;
    m_testNo = 1;
    // The test number resets so the next Start is test 1 again. AbortWaiting passes an empty
    // reason, which tells the operator's abort apart from a stop the code made itself.
    m_stopReason = reason;
}

void CAxisMeasSetup::AbortWaiting() {
    StopWaiting(std::string());
}

bool CAxisMeasSetup::CycleMove() {
    CCMMCtrl* cmm = m_equipment.GetCMMCtrl();
    if (!cmm)
        return false;
    // Moves alternate between the start position for this error type and that position shifted by
    // the measured length along the axis of measurement. For example, start x 100, length 500 and
    // a negative direction give x -400.
    const CCmmPos start = m_working.GetStartPos(m_kind);
    double target[3] = {start.x, start.y, start.z};
    const int aom = int(m_working.GetAOM());
    if (m_towardsEnd && aom >= 0 && aom < 3) {
        const double length = m_working.GetMeasuredAxisLength();
        target[aom] += m_working.GetADS() == ADS_NEGATIVE ? -length : length;
    }
    const enCMMStatus status = cmm->MoveTo(float(target[0]), float(target[1]), float(target[2]), 0.0f, 0);
    // The direction toggles only when the CMM took the move.
    if (status != CMM_READY && status != CMM_BUSY)
        return false;
    m_moving = true;
    m_moveStartMs = Clock().TickMs();
    m_towardsEnd = !m_towardsEnd;
    return true;
}

CAxisMeasSetup::Tick CAxisMeasSetup::OnWaitTick() {
    if (!m_waiting)
        return Tick::kStopped;
    if (m_cycle) {
        CCMMCtrl* cmm = m_equipment.GetCMMCtrl();
        // While the last cycle move is still busy, only its time limit is checked, so a due test
        // waits until that move ends.
        if (m_moving && cmm && cmm->GetStatus(0) == CMM_BUSY) {
            if (Clock().TickMs() - m_moveStartMs > uint64_t(kCycleMoveLimitSeconds) * 1000) {
                StopWaiting(fw::Format(kCycleMoveTimedOut, kCycleMoveLimitSeconds));
                return Tick::kStopped;
            }
            return Tick::kWaiting;
        }
        m_moving = false;
    }
    // With the move done, a due test starts before any further move is sent. Otherwise cycle mode
    // sends the next move on the same tick, so the CMM keeps moving until the start.
    if (Clock().Now() >= NextStart()) {
        m_waiting = false;
        return Tick::kStartNext;
    }
    if (m_cycle && !CycleMove()) {
        StopWaiting(CCmmSetupReads::WithCmmText(kCycleMoveFailed, m_equipment.GetCMMCtrl()));
        return Tick::kStopped;
    }
    return Tick::kWaiting;
}
