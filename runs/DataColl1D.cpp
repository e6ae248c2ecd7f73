/*
 * Runs one 1-D data collection (linear, straightness, roll, pitch or yaw, by laser or electronic
 * level) on a worker thread. Execute keeps a fixed order: take the drivers, choose the single
 * kind, prepare the CMM, read the base position, check it against earlier runs, set up the
 * instrument, plan the runs, test the direction sense, move to the start and wait. Each run
 * captures the weather, measures steps 0 to n outward, makes the hysteresis move, then measures
 * steps n down to 0. Each step is sampled by GetStepDataProc1, made relative to step 0, checked
 * for plausibility and stored. The static helpers PrepareDataCollection, GetStepDataProc1 and
 * ResetAxisData are shared with the worker's base class hooks.
 */
#include "runs/DataColl1D.h"

#include "cmm/CMMCtrl.h"
#include "cmm/offline/ProtocolOffline.h"
#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/StepData.h"
#include "document/StepPlausibility.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringRC.h"
#include "framework/core/StringTable.h"
#include "instruments/Laser1D.h"
#include "instruments/LevelCtrl.h"
#include "instruments/ResultCodes.h"
#include "instruments/offline/LaserOffline.h"
#include "resources/StringIds.h"
#include "runs/DriverHandOver.h"
#include "runs/RunEquipment.h"
#include "runs/RunTexts.h"
#include "runs/RunTimeEstimate.h"
#include "runs/RunWorker.h"
#include "runs/StepUpdate.h"

#include <algorithm>
#include <cmath>

namespace {

// The data kinds of a 1-D run: the bit, the name in the run's log line, the error kind it is
// stored under.
struct KindEntry {
    unsigned bit;
    const char* name;
    int kind;
};
// DTB_ROLL (laser) and DTB_ROLL_LEVEL (level) are both stored as DT_ROLL. The name tells them
// apart in the log.
constexpr KindEntry kKinds[] = {
    {DTB_LINEAR, "Linear", DT_LINEAR},
    {DTB_HOR_STRAIGHTNESS, "Hor. Str.", DT_HOR_STRAIGHTNESS},
    {DTB_VER_STRAIGHTNESS, "Ver. Str.", DT_VER_STRAIGHTNESS},
    {DTB_ROLL, "Roll*", DT_ROLL},
    {DTB_ROLL_LEVEL, "Roll", DT_ROLL},
    {DTB_PITCH, "Pitch", DT_PITCH},
    {DTB_YAW, "Yaw", DT_YAW},
};

const char kNotOneKind[] = "nDataTypeCounter is <> 1";
const char kPositionChanged[] =
    "The CMM position, compared to previous runs, has changed.\nEither delete the previous runs for this "
    "data "
    "type or re-position the CMM to %s \nNote that the optical offsets may also require changes if previous "
    "data \nwas collected with a different laser type.";
const char kStepCountMismatch[] =
    "The computed number of steps to measure does not match that of existing data for this axis.\nEither "
    "resolve this issue or delete all data for this axis and start over\n.";
const char kDirSenseFailed[] =
    "Orvane is unable to successfully set the laser direction sense.\nThe data collection run will be "
    "aborted.\n\nCheck the laser signal and then set the direction manually before trying again";
const char kLongOptics[] = "The laser signal appears to be weak. Please re-check the alignment of the "
                           "optics.\nThe alternative is that "
                           "you installed long range optics.\nAre you using Long Straightness Optics?";
const char kWeakSignal[] =
    "The laser signal appears to be weak because the sign test motion did not return a "
    "suitable value.\nPlease re-check the alignment of the optics.";
const char kStartMoveFailed[] =
    "Cmm failed to respond to the start position move command\nCheck that the start position is inside the "
    "machine s/w limits\nYou may be able to use the Offsets button to overcome this problem";
const char kWeatherFailed[] =
    "An following error code occured while capturing the weather data: %i\nData collection will be aborted.";
const char kSettlingRange[] =
    "The range of readings from the CMM is to large (%.4f) It is recommended that you "
    "investigate the problem or increase the stability check value";
const char kNotice[] = "Data collection for the current axis done.\nElapsed time %s.\n";

constexpr double kMaxStartDeviation = 1.0;   // mm between the commanded and the reached start
constexpr double kMaxPositionChange = 1.0;   // mm across the axis against earlier runs
constexpr double kDirectionTestTravel = 1.0; // mm
constexpr double kWeakSignalLimit = 0.25;
// An axis longer than this asks about long-range optics on a weak signal instead of stopping.
constexpr double kLongAxis = 2500.0;
// An outward linear step 1 further than this from step 0 counts as a reversed laser count.
constexpr double kLinearStepOneLimit = 1.0;
constexpr int kMaxStepOneMeasures = 4;
constexpr int kMaxDirectionToggles = 3;
constexpr unsigned kTestMoveSettleMs = 1000;
constexpr unsigned kStartMoveSettleMs = 1000;
constexpr unsigned kBeforeFirstRunMs = 2000;
constexpr int kSettlingRing = 5;
// Readings added to the settling limit each time the operator answers Retry.
constexpr int kExtraWaitsOnRetry = 50;

// Any axis value other than X or Y selects z.
float& Coordinate(tagCMMAXES& p, int axis) {
    return axis == AOM_X ? p.x : axis == AOM_Y ? p.y : p.z;
}

double Coordinate(const tagCMMAXES& p, int axis) {
    return axis == AOM_X ? p.x : axis == AOM_Y ? p.y : p.z;
}

// Exact matches only, so a combination of bits is never taken for a straightness kind.
bool IsLaserStraightness(unsigned bits) {
    return bits == DTB_HOR_STRAIGHTNESS || bits == DTB_VER_STRAIGHTNESS || bits == DTB_ROLL;
}

} // namespace

// The work of one 1-D collection on the worker thread.
class CDataColl1D::Worker : public CRunWorker {
public:
    // The base class gets the CMM and the 1-D laser. The level is kept only here.
    explicit Worker(tagTHREADPARAMS& p)
        : CRunWorker(p, p.pEquipMgr ? p.pEquipMgr->GetCMMCtrl() : nullptr,
                     p.pEquipMgr ? p.pEquipMgr->GetLaser1D() : nullptr),
          m_bits(p.nDataBits) {
        if (p.pEquipMgr) {
            m_laser = p.pEquipMgr->GetLaser1D();
            m_level = p.pEquipMgr->GetLevelCtrl();
        }
    }

    // The CMM settling of a linear step: readings along the axis until the last five lie within the
    // tolerance. 0 settled, 1 abort requested, 2 error.
    static int SettleCmm(CCMMCtrl* cmm, CLaser1D* laser, const CAxisData& axis,
                         const fw::ManualResetEvent& abort);

private:
    bool Execute(CDriverHandOver& handOver) override;
    void ResetRun(int run) override { ResetAxisData(m_axis, run, m_bits); }
    fw::Message FinishedMessage() const override {
        return fw::msg::Make<fw::msg::kRun1dFinished>(0, 0, m_axis);
    }
    uint32_t AbortedMessageId() const override { return fw::msg::kRun1dAborted; }
    std::vector<int> StepTextPanes() const override { return {kCmmPane}; }
    std::string LaserFailure(int result) const;

    bool TakeDrivers(CDriverHandOver& handOver);
    bool ChooseKind();
    bool CheckAgainstEarlierRuns();
    bool SetUpInstrument();
    std::vector<int> RunsToMake() const;
    bool ExistingStepsMatch() const;
    bool TestDirectionSense();
    bool MoveAndSettle(const tagCMMAXES& target, unsigned settleMs);
    bool MoveToStart();
    bool MeasureRun(int run);
    bool MeasureStep(int run, int k, enRunDir dir, const CWeatherData& weather);
    CStepData Store(int run, int k, enRunDir dir, const CStepData& step, double value);

    const unsigned m_bits;
    CLaser1D* m_laser = nullptr;
    CLevelCtrl* m_level = nullptr;
    bool m_levelRun = false;
    const char* m_name = "";
    int m_kind = 0;
    // The first run to measure, one past the highest complete run of this kind.
    int m_r0 = 0;
    bool m_allRunsDone = false;
    // The highest step index: each direction holds n + 1 places, 0 to n.
    int m_n = 0;
    // The CMM position before anything moves. The start check against earlier runs, the direction
    // test and every step target are taken from it.
    tagCMMAXES m_base;
    std::vector<int> m_runs;
    int m_stepsPlanned = 0;
    int m_stepsTaken = 0;
    CRunTimeEstimate m_estimate{0, 0, 0};
    CStepData m_reference;
    CStepData m_previous; // the step of the same direction measured last
};

bool CDataColl1D::Worker::Execute(CDriverHandOver& handOver) {
    m_sink.Send(fw::msg::Make<fw::msg::kRun1dStart>(0, intptr_t(m_bits), m_axis));
    if (!TakeDrivers(handOver))
        return false;
    if ((m_bits & DTB_ROLL_LEVEL) && !m_level)
        return Stop(CRunEquipment::kNoLevelConnected);
    if (!ChooseKind())
        return Stop(kNotOneKind);
    if (!m_levelRun && !m_laser)
        return Stop(fw::Format(CRunTexts::kNoLaser, "1-D"));
    // Each refusal of the preparation has its own box, and a cancelled machine-start question was the
    // operator's choice: a second box would only contradict or repeat them.
    if (!PrepareDataCollection(m_cmm, &m_axis, &m_plan, m_r0, m_kind, m_allRunsDone, m_p.bSingleAxis))
        return Stop(std::string());
    // Read before any move, so the base is where the operator left the machine.
    if (const enCMMStatus read = m_cmm->GetPosition(m_base); read != CMM_READY)
        return StopOnFault(m_r0, PositionErrorText(m_cmm, read));
    if (!CheckAgainstEarlierRuns() || !SetUpInstrument())
        return false;

    m_n = StepCount(m_axis);
    m_runs = RunsToMake();
    if (!ExistingStepsMatch())
        return Stop(kStepCountMismatch);
    m_estimate = CRunTimeEstimate(m_n, m_runs.front(), m_runs.back());
    // Two directions of n + 1 steps per run. For example, 2 runs with n = 10 give 2 * 2 * 11 = 44
    // step updates.
    m_stepsPlanned = int(m_runs.size()) * 2 * (m_n + 1);

    if (!TestDirectionSense() || !MoveToStart())
        return false;
    // An abort during the 2-second wait stops with code 1.
    if (!fw::Context().clock->SleepMsUnless(kBeforeFirstRunMs, m_abort))
        return Stop(std::string(), 1);

    for (int run : m_runs)
        if (!MeasureRun(run))
            return false;
    return true;
}

std::string CDataColl1D::Worker::LaserFailure(int result) const {
    const std::string cause = m_laser->GetErrorCause();
    // The laser's own cause is preferred. The generic result text is used only when the laser
    // gives none.
    return cause.empty() ? instr::ResultText(result) : cause;
}

bool CDataColl1D::Worker::TakeDrivers(CDriverHandOver& handOver) {
    if (!m_cmm)
        return Stop(kNoCmm);
    // What the CMM reported before this run is not this run's to tell.
    m_cmm->MarkErrorsRead();
    // Drivers bound to one thread were given up by the starting thread; this thread connects them.
    if (const std::string failed = handOver.Take(); !failed.empty())
        return Stop(failed);
    return true;
}

bool CDataColl1D::Worker::ChooseKind() {
    // Every matching bit is counted, and the last match names the kind. DTB_LINEAR | DTB_PITCH
    // finds 2 and is refused. Any bit outside DTB_ALL and DTB_ROLL_LEVEL is refused as well.
    int found = 0;
    for (const KindEntry& e : kKinds)
        if (m_bits & e.bit) {
            m_name = e.name;
            m_kind = e.kind;
            ++found;
        }
    m_levelRun = m_bits == DTB_ROLL_LEVEL;
    return found == 1 && (m_bits & ~unsigned(DTB_ALL | DTB_ROLL_LEVEL)) == 0;
}

bool CDataColl1D::Worker::CheckAgainstEarlierRuns() {
    const bool laserKind = m_bits == DTB_LINEAR || IsLaserStraightness(m_bits);
    // The first run, a single-axis run and the angular or level kinds have nothing to compare.
    if (m_r0 == 0 || m_p.bSingleAxis || !laserKind)
        return true;
    // The start position stored by run 0's step 0 of this kind.
    const CCmmPos start = m_axis.GetStartPos(m_kind);
    double sum = 0.0;
    std::string where;
    switch (m_axis.GetAOM()) {
    case AOM_X:
        sum = std::fabs(m_base.y - start.y) + std::fabs(m_base.z - start.z);
        where = fw::FormatShown("\nY=%4.1f \nZ=%4.1f \n", start.y, start.z);
        break;
    case AOM_Y:
        sum = std::fabs(m_base.x - start.x) + std::fabs(m_base.z - start.z);
        where = fw::FormatShown("\nX=%4.1f \nZ=%4.1f \n", start.x, start.z);
        break;
    case AOM_Z:
        sum = std::fabs(m_base.x - start.x) + std::fabs(m_base.y - start.y);
        where = fw::FormatShown("\nX=%4.1f \nY=%4.1f \n", start.x, start.y);
        break;
    default:
        return true;
    }
    // The two across-axis deviations are summed. On the X axis, y off by 0.6 and z off by 0.5 give
    // 1.1 > 1.0, and the run stops.
    if (sum > kMaxPositionChange)
        return Stop(fw::Format(kPositionChanged, where.c_str()));
    return true;
}

bool CDataColl1D::Worker::SetUpInstrument() {
    if (m_levelRun) {
        if (m_level->Reset() != instr::kSuccess)
            return StopAfterReset(m_r0, m_level->GetLastError());
        return true;
    }
    enMeasMode mode = MEAS_MODE_LINEAR;
    // When the mode cannot be read, no mode is set, the environment mode is left alone, and only
    // the reset is made.
    const bool known = m_laser->GetMeasurementMode(mode) == instr::kSuccess;
    bool changed = false;
    if (known) {
        enMeasMode needed = mode;
        // Straightness keeps a long or short straightness mode already set and otherwise takes
        // short. Roll on its own keeps the current mode.
        if (m_bits == DTB_LINEAR)
            needed = MEAS_MODE_LINEAR;
        else if (IsLaserStraightness(m_bits) && mode != MEAS_MODE_STRAIGHTNESS_LONG &&
                 mode != MEAS_MODE_STRAIGHTNESS_SHORT)
            needed = MEAS_MODE_STRAIGHTNESS_SHORT;
        else if (m_bits == DTB_PITCH || m_bits == DTB_YAW)
            needed = MEAS_MODE_ANGULAR;
        if (needed != mode) {
            changed = true;
            const int result = m_laser->SetMeasurementMode(needed);
            if (result == instr::kErrMeasMode)
                return Stop(LaserFailure(result));
            mode = needed;
        }
    }
    if (!changed) {
        const int result = m_laser->Reset(RESET_RUN_START);
        if (result != instr::kSuccess)
            return Stop(LaserFailure(result));
    }
    std::string notRead;
    // The coefficient comes from the CMM. If it cannot be read, the run stops with the text naming
    // what was not read.
    const std::optional<double> expansion = ExpansionCoefficient(m_cmm, m_axis, notRead);
    if (!expansion)
        return Stop(notRead);
    int result = m_laser->SetExpCoeff(*expansion);
    if (result != instr::kSuccess)
        return Stop(LaserFailure(result));
    result = m_laser->SetFilter(FILTER_SHORT);
    if (result != instr::kSuccess)
        return Stop(LaserFailure(result));
    // Automatic environment compensation is switched on only for a known linear mode.
    if (known && mode == MEAS_MODE_LINEAR) {
        result = m_laser->SetEnvMode(ENV_MODE_AUTOMATIC);
        if (result != instr::kSuccess)
            return Stop(LaserFailure(result));
    }
    return true;
}

std::vector<int> CDataColl1D::Worker::RunsToMake() const {
    std::vector<int> runs;
    // With runs still missing, every run from r0 up to the required count is planned: r0 = 1 with
    // 3 required gives {1, 2}.
    if (!m_allRunsDone) {
        for (int r = m_r0; r < int(m_axis.GetReqNoOfRuns()); ++r)
            runs.push_back(r);
        return runs;
    }
    // Every planned run is complete: one more, in the first gap left for this kind if there is one.
    const CRunStatus status = m_axis.GetRunStatus();
    int chosen = m_r0;
    // When all runs are complete, the first earlier run with no data of this kind is chosen. For
    // example, r0 = 5 with run 2 empty gives {2}; with no gap the result is {5}.
    for (int r = 0; r < m_r0; ++r)
        if (status.GetStatus(r, m_kind) == RUN_NO_DATA) {
            chosen = r;
            break;
        }
    runs.push_back(chosen);
    return runs;
}

bool CDataColl1D::Worker::ExistingStepsMatch() const {
    // A kind is added to existing steps only when every direction of the run holds the same places.
    for (int r : m_runs) {
        const int out = m_axis.GetCount(r, RUN_OUTWARD);
        const int back = m_axis.GetCount(r, RUN_RETURN);
        // An empty run passes. Otherwise both directions must hold n + 1 steps: with n = 10, 11
        // and 11 pass, while 11 and 0 are refused.
        if ((out > 0 || back > 0) && (out != m_n + 1 || back != m_n + 1))
            return false;
    }
    return true;
}

bool CDataColl1D::Worker::MoveAndSettle(const tagCMMAXES& target, unsigned settleMs) {
    std::string error;
    if (!MoveAndWait(m_cmm, target, error, m_abort))
        return m_abort.IsSet() ? Stop(error, 1) : StopOnFault(-1, error);
    if (!fw::Context().clock->SleepMsUnless(settleMs, m_abort))
        return Stop(std::string(), 1);
    return true;
}

bool CDataColl1D::Worker::TestDirectionSense() {
    // Only automatic CMMs and the straightness kinds are tested.
    if (m_cmm->IsManual() != 0 || !IsLaserStraightness(m_bits))
        return true;
    const enAxisOfMeasurement aom = m_axis.GetAOM();
    int across = -1;
    // The across axis is the one the straightness reading follows. For roll on volumetric model 3,
    // the Y axis is tested only when its roll comes from straightness, and X is never tested. -1
    // skips the test.
    if (m_bits == DTB_HOR_STRAIGHTNESS)
        across = aom == AOM_X ? AOM_Y : AOM_X;
    else if (m_bits == DTB_VER_STRAIGHTNESS)
        across = aom == AOM_Z ? AOM_Y : AOM_Z;
    else if (m_plan.GetVolCompModel() == 3 && aom == AOM_Y)
        across = m_axis.GetRollMethod() == RM_FROM_STRAIGHTNESS ? AOM_X : -1;
    else if (m_plan.GetVolCompModel() == 3)
        across = aom == AOM_X ? -1 : AOM_Y;
    else
        across = aom == AOM_Z ? AOM_X : AOM_Z;
    if (across < 0 || aom < AOM_X || aom > AOM_Z)
        return true;
    // The simulated laser reads only its noise: it would not see the test's move, and the optics are
    // not to blame for that.
    if (dynamic_cast<CLaserOffline*>(m_laser))
        return Stop(fw::LoadString(ids::kStrOfflineLaserNoSideways));

    // The test point lies 1 mm beside the base along the across axis.
    tagCMMAXES test = m_base;
    Coordinate(test, across) += float(kDirectionTestTravel);
    int toggles = 0;
    for (;;) {
        double a = 0.0, b = 0.0;
        int result = m_laser->Capture(CAPTURE_VALUE);
        if (result != instr::kSuccess)
            return Stop(LaserFailure(result));
        m_laser->GetValueIFM(a);
        if (!MoveAndSettle(test, kTestMoveSettleMs))
            return false;
        result = m_laser->Capture(CAPTURE_VALUE);
        if (result != instr::kSuccess)
            return Stop(LaserFailure(result));
        m_laser->GetValueIFM(b);
        if (!MoveAndSettle(m_base, kTestMoveSettleMs))
            return false;

        // The reading must grow when the CMM moves 1 mm across. If it falls, the sense is toggled
        // and the whole test is repeated. The third toggle stops the run.
        bool passed = true;
        if (b < a) {
            m_laser->SetDirSense(DIR_SENSE_TOGGLE);
            passed = false;
            if (++toggles == kMaxDirectionToggles)
                return Stop(kDirSenseFailed);
        }
        // For example, a = 0.10 and b = 0.20 differ by 0.10 < 0.25 and count as weak. An axis of
        // 2500 mm or less stops; a longer one asks about long optics and switches to the long
        // straightness mode.
        if (std::fabs(b - a) < kWeakSignalLimit) {
            if (m_axis.GetAxisLenght() <= kLongAxis)
                return Stop(kWeakSignal);
            if (fw::Context().prompt->Ask(kLongOptics, std::string(), fw::MB_YESNO | fw::MB_ICONQUESTION,
                                          0) != fw::IDYES)
                return Stop(std::string());
            m_laser->SetMeasurementMode(MEAS_MODE_STRAIGHTNESS_LONG);
        }
        // A pass that needed a toggle loops once more to confirm the new sense.
        if (passed)
            return true;
    }
}

bool CDataColl1D::Worker::MoveToStart() {
    // Step 0's position, taken from the base.
    const tagCMMAXES target = NextPos(m_axis, m_base, 0, m_n);
    if (!MoveAndSettle(target, kStartMoveSettleMs))
        return false;
    tagCMMAXES reached;
    if (const enCMMStatus read = m_cmm->GetPosition(reached); read != CMM_READY)
        return StopOnFault(-1, PositionErrorText(m_cmm, read));
    // Each of the three coordinates must lie within 1 mm of the target.
    for (int c = AOM_X; c <= AOM_Z; ++c)
        if (std::fabs(Coordinate(reached, c) - Coordinate(target, c)) > kMaxStartDeviation)
            return Stop(kStartMoveFailed);
    return true;
}

bool CDataColl1D::Worker::MeasureRun(int run) {
    fw::Clock& clock = *fw::Context().clock;
    BeginRun(run);
    // Twice the axis's step count, to cover the outward and the return direction.
    m_axis.SetRequiredSteps(run, uint32_t(2 * m_axis.GetNoOfSteps()));
    m_axis.SetUsageInEM(run, m_kind, 1);
    const auto runStart = clock.Now();

    CWeatherData weather;
    // Weather comes only from a 1-D laser. Without one, every step carries a default CWeatherData.
    if (m_laser) {
        const int result = m_laser->Capture(CAPTURE_ENVIRONMENT);
        if (result != instr::kSuccess) {
            fw::Context().prompt->Ask(fw::Format(kWeatherFailed, result), CRunTexts::kLaserErrorCaption1d,
                                      fw::MB_OK | fw::MB_ICONERROR, 0);
            // Nothing of the run was measured; what its start marked is undone.
            return StopAfterReset(run, std::string(), 1);
        }
        int humidity = 0;
        double air = 0.0, mat1 = 0.0, mat2 = 0.0, mat3 = 0.0, pressure = 0.0;
        m_laser->GetEnvData(humidity, air, mat1, mat2, mat3, pressure);
        weather.SetAirHumidity(humidity);
        weather.SetAirTemperature(air);
        weather.SetMatTemperature(0, mat1);
        weather.SetMatTemperature(1, mat2);
        weather.SetMatTemperature(2, mat3);
        weather.SetAirPressure(pressure);
    }

    for (int k = 0; k <= m_n; ++k)
        if (!MeasureStep(run, k, RUN_OUTWARD, weather))
            return false;

    SendStatus(&m_sink, fw::msg::kRun1dStepStatusText, 1, CStringRC(std::string(kHysteresisMove)));
    enCMMStatus last = CMM_READY;
    // The hysteresis move lies between the outward and the return pass. An abort during it resets
    // the run; a failure is reported with the CMM's last status.
    if (!MakeHysteresisMove(m_axis, m_cmm, &last, &m_abort))
        return m_abort.IsSet() ? StopAfterReset(run, std::string(), 1)
                               : StopOnFault(run, MoveFailureText(m_cmm, last));

    for (int k = m_n; k >= 0; --k)
        if (!MeasureStep(run, k, RUN_RETURN, weather))
            return false;

    const std::string line = fw::Format(CRunTexts::kRunLogLine1d, AxisLetter(m_axis.GetAOM()), run, m_name,
                                        DurationText(SecondsBetween(runStart, clock.Now())).c_str());
    // The last planned run tells CompleteRun it ends the collection.
    return CompleteRun(run, line, run == m_runs.back());
}

bool CDataColl1D::Worker::MeasureStep(int run, int k, enRunDir dir, const CWeatherData& weather) {
    // Abort is checked before every step, so an abort between steps undoes the run.
    if (m_abort.IsSet())
        return StopAfterReset(run, std::string(), 1);
    UpdateRunStatus(&m_sink, run + 1, int(m_axis.GetReqNoOfRuns()), k, m_n, m_axis.GetNoOfSteps(),
                    m_estimate.Minutes(), dir);
    CStepData step;
    step.SetWeatherData(weather);
    if (!MachineStarted(run))
        return false;
    std::string error;
    if (!MoveToTarget(&m_sink, fw::msg::kRun1dStepStatusText, m_cmm, NextPos(m_axis, m_base, k, m_n), error,
                      m_abort))
        return m_abort.IsSet() ? StopAfterReset(run, error, 1) : StopOnFault(run, error);

    double value = 0.0;
    // Only the outward linear step 1 is repeated. Each time it lies more than 1.0 from step 0, the
    // laser's direction sense is toggled and it is measured again. After the fourth measure the
    // value is kept as it is.
    for (int measures = 1;; ++measures) {
        const int result =
            GetStepDataProc1(&m_sink, m_bits, m_cmm, m_laser, m_level, m_axis, m_abort, step, k, dir);
        // Every failure of the sampler has told the operator what failed (or was the operator's
        // Abort); a second box would only repeat it.
        if (result == 2)
            return StopOnFault(run, std::string());
        if (result == 1)
            return StopAfterReset(run, std::string(), 1);
        SendStatus(&m_sink, fw::msg::kRun1dStepStatusText, 1, CStringRC(ids::kStrWaitingAfterStep));
        // Step 0 becomes the reference for the rest of this run. Only run 0 also stores the start
        // position used later by CheckAgainstEarlierRuns.
        if (k == 0) {
            if (run == 0)
                m_axis.SetStartPos(m_kind,
                                   CCmmPos(step.GetNominalX(), step.GetNominalY(), step.GetNominalZ()));
            m_reference = step;
        }
        // Every value is relative to step 0, so step 0 itself stores 0.
        value = step.GetData(m_kind) - m_reference.GetData(m_kind);
        step.SetData(m_kind, value, 1);
        // A linear step 1 far from step 0 means the laser counts the wrong way round.
        const bool reversed =
            dir == RUN_OUTWARD && m_bits == DTB_LINEAR && k == 1 && std::fabs(value) > kLinearStepOneLimit;
        if (!reversed || measures == kMaxStepOneMeasures)
            break;
        m_laser->SetDirSense(DIR_SENSE_TOGGLE);
    }

    // Each direction's first step has no neighbour measured before it.
    const bool first = k == (dir == RUN_OUTWARD ? 0 : m_n);
    if (const std::string refusal = CStepPlausibility(m_axis).RunRefusal(
            step, m_reference, first ? nullptr : &m_previous, DataTypeBit(m_kind), run, k, dir);
        !refusal.empty())
        return StopOnRefusedStep(run, refusal);
    // m_previous moves on only after a step passes the plausibility check.
    m_previous = step;
    const CStepData stored = Store(run, k, dir, step, value);
    StepStored();
    m_estimate.StepDone(fw::Context().clock->Now(), run, k, dir);
    m_sink.Send(fw::msg::Make<fw::msg::kRun1dStepUpdate>(++m_stepsTaken, m_stepsPlanned,
                                                         tagSTEPUPDATE{stored, m_axis}));
    return true;
}

CStepData CDataColl1D::Worker::Store(int run, int k, enRunDir dir, const CStepData& step, double value) {
    // Both directions full means another kind already filled this run.
    const bool filled =
        m_axis.GetCount(run, RUN_OUTWARD) == m_n + 1 && m_axis.GetCount(run, RUN_RETURN) == m_n + 1;
    if (!filled) {
        // The in-run goes from step n down to 0; adding each at the head keeps the list in step order.
        if (dir == RUN_OUTWARD)
            m_axis.AddTail(run, step, dir, m_bits);
        else
            m_axis.AddHead(run, step, dir, m_bits);
        return step;
    }
    // Another kind already measured this run: this kind joins the stored steps.
    const CAxisData::Position place = m_axis.FindIndex(run, k, dir);
    // When no stored step matches, nothing is changed and the new step is returned as it is.
    if (place.IsNull())
        return step;
    CStepData stored = m_axis.GetAt(run, place, dir);
    stored.SetData(m_kind, value, 1);
    // All three nominal coordinates zero count as no position.
    const bool hasPosition =
        step.GetNominalX() != 0.0 || step.GetNominalY() != 0.0 || step.GetNominalZ() != 0.0;
    // Only a linear step brings the nominal position and the weather into a step stored by another
    // kind.
    if (m_bits == DTB_LINEAR && hasPosition) {
        stored.SetNominal(step.GetNominalX(), step.GetNominalY(), step.GetNominalZ());
        stored.SetWeatherData(step.GetWeatherData());
    }
    const unsigned complete = m_axis.GetRunStatus().GetDataTypeComplete(run);
    // Outward step k goes to place k and return step k to 2n - k. With n = 10, return k = 10 goes
    // to 10 and k = 0 to 20.
    m_axis.SetAt(run, place, stored, dir, complete, m_bits, uint32_t(dir == RUN_OUTWARD ? k : 2 * m_n - k));
    return stored;
}

int CDataColl1D::Worker::SettleCmm(CCMMCtrl* cmm, CLaser1D* laser, const CAxisData& axis,
                                   const fw::ManualResetEvent& abort) {
    const int aom = axis.GetAOM();
    double tolerance = axis.GetStabilityLinear() / 1000.0;
    double ring[kSettlingRing] = {};
    tagCMMAXES p;
    // Places 1 to 4 are filled first. The loop's first reading fills place 0, so every range it
    // tests spans five real readings.
    for (int place = 1; place < kSettlingRing; ++place) {
        if (!ReadSamplePosition(cmm, p))
            return 2;
        ring[place] = Coordinate(p, aom);
    }
    int place = 0;
    int waits = 0;
    int maxWaits = laser->MaxNoWaits();
    int overruns = 0;
    for (;;) {
        if (!ReadSamplePosition(cmm, p))
            return 2;
        ring[place] = Coordinate(p, aom);
        // The oldest reading is overwritten next.
        place = (place + 1) % kSettlingRing;
        const auto [lowest, highest] = std::minmax_element(std::begin(ring), std::end(ring));
        const double range = *highest - *lowest;
        // For example, readings from 100.001 to 100.004 span 0.003, which is below a tolerance of
        // 0.005, so the CMM counts as settled.
        if (range < tolerance)
            return 0;
        if (abort.IsSet())
            return 1;
        // waits is never reset, so after the silent doubling only one more reading is taken before
        // the operator is asked.
        if (waits > maxWaits) {
            // The first time the tolerance is relaxed silently; after that the operator decides.
            if (overruns++ == 0) {
                tolerance *= 2.0;
            } else {
                const int answer =
                    fw::Context().prompt->Ask(fw::FormatShown(kSettlingRange, range), std::string(),
                                              fw::MB_ABORTRETRYIGNORE | fw::MB_ICONERROR, 0);
                if (answer == fw::IDIGNORE)
                    return 0;
                if (answer != fw::IDRETRY)
                    return 2;
                // With maxWaits 100 and waits 102, Retry raises the limit to 150, giving about 48
                // more readings before the next question.
                maxWaits += kExtraWaitsOnRetry;
            }
        }
        ++waits;
    }
}

bool CDataColl1D::CollectAxisData(fw::MessageSink* notify, CAxisData* axis, CCmmCalibrationTemplate* plan,
                                  unsigned dataBits, std::string label, int singleAxis) {
    // The worker thread runs CoreCollectAxisData1D with the parameters the base class fills.
    return Start(notify, axis, plan, dataBits, std::move(label), singleAxis, &CoreCollectAxisData1D);
}

CLaser1D* CDataColl1D::HandedOverLaser() const {
    return Equipment() ? Equipment()->GetLaser1D() : nullptr;
}

std::string CDataColl1D::EndOfAxisNoticeText() const {
    const long long s = ElapsedSinceStart().count();
    // For example, 3725 seconds gives "01 hrs:02 min:05 sec".
    const std::string elapsed = fw::Format("%02lld hrs:%02lld min:%02lld sec", s / 3600, s / 60 % 60, s % 60);
    return fw::Format(kNotice, elapsed.c_str());
}

unsigned CDataColl1D::CoreCollectAxisData1D(tagTHREADPARAMS* params) {
    // Missing parameters end the thread with code 2 before any equipment is touched.
    if (!params || !params->hNotify || !params->pAxis || !params->pTemplate || !params->pAbortEvent)
        return 2;
    return Worker(*params).Run();
}

bool CDataColl1D::PrepareDataCollection(CCMMCtrl* cmm, CAxisData* axis, CCmmCalibrationTemplate* plan,
                                        int& r0, int kind, bool& allRunsDone, int singleAxis) {
    if (!cmm || !axis || !plan)
        return false;
    // The next run after the highest complete one of this kind.
    r0 = HighestCompleteRun(*axis, kind) + 1;
    // With every possible run complete, the operator is told and nothing starts.
    if (r0 >= kMaxNoOfRuns) {
        fw::MessageBox(ids::kStrEightRunsComplete, fw::MB_OK | fw::MB_ICONINFORMATION);
        return false;
    }
    // True when the required runs are all complete. RunsToMake then plans a single extra run.
    allRunsDone = r0 >= int(axis->GetReqNoOfRuns());
    if (!PrepareTempComp(cmm, *axis, *plan, r0, {kind}, singleAxis))
        return false;
    cmm->GetStatus(1);
    if (!PrepareSpeeds(cmm, *plan))
        return false;
    PrepareParameters(cmm, *plan, CRunTexts::kParameterFailed1d);
    return PrepareEstop(cmm);
}

int CDataColl1D::GetStepDataProc1(fw::MessageSink* window, unsigned dataBits, CCMMCtrl* cmm, CLaser1D* laser,
                                  CLevelCtrl* level, const CAxisData& axis, const fw::ManualResetEvent& abort,
                                  CStepData& step, int k, enRunDir dir) {
    const enAxisOfMeasurement aom = axis.GetAOM();
    const bool levelRun = dataBits == DTB_ROLL_LEVEL;
    // A bad axis or a missing CMM or instrument is an error (2). A level run needs the level, and
    // any other run needs the laser.
    if (aom < AOM_X || aom > AOM_Z || !cmm || (levelRun ? !level : !laser))
        return 2;
    step.SetAOM(aom);

    // Only linear steps wait for the CMM to settle. An abort (1) or an error (2) ends the step
    // with that code.
    if (dataBits == DTB_LINEAR) {
        const int settled = Worker::SettleCmm(cmm, laser, axis, abort);
        if (settled != 0)
            return settled;
    }

    // A level read by hand takes one sample.
    const int samples = levelRun && level->ManualDataEntry() ? 1 : int(axis.GetNoOfSamplesPerStep());
    double tolerance;
    // The stability settings are scaled by 1/1000, and by 1/1000000 for the level. Linear uses
    // twice the linear value: a setting of 5 gives 0.010 for linear and 0.005 for straightness.
    switch (dataBits) {
    case DTB_PITCH:
    case DTB_YAW:
        tolerance = axis.GetStabilityAngle() / 1000.0;
        break;
    case DTB_ROLL_LEVEL:
        tolerance = axis.GetStabilityAngle() / 1000000.0;
        break;
    case DTB_LINEAR:
        tolerance = 2.0 * axis.GetStabilityLinear() / 1000.0;
        break;
    default:
        tolerance = axis.GetStabilityLinear() / 1000.0;
        break;
    }

    // The laser is zeroed at outward step 0 only, never for a level run.
    const bool zeroHere = !levelRun && k == 0 && dir == RUN_OUTWARD;
    if (zeroHere)
        laser->Reset(RESET_RUN_START);
    double x = 0.0, y = 0.0, z = 0.0, value = 0.0;
    const int captured =
        levelRun ? level->Capture1Ddata(dataBits, cmm, tolerance, samples, x, y, z, value, &abort)
                 : laser->Capture1Ddata(dataBits, cmm, tolerance, samples, x, y, z, value, &abort);
    // An Abort while the instrument averages ends the step as one chosen between steps does.
    if (captured != 1)
        return abort.IsSet() ? 1 : 2;
    // With a real machine the laser is zeroed once more where it stands, after the capture.
    if (zeroHere && !dynamic_cast<CProtocolOffline*>(cmm)) {
        laser->Reset(RESET_RUN_START);
        value = 0.0;
    }

    std::string notRead;
    // The scale divisor comes from the CMM. Only the coordinate along the measured axis is divided
    // by it.
    const std::optional<double> divisor = AxisScaleDivisor(cmm, aom, notRead);
    if (!divisor) {
        ShowError(notRead);
        return 2;
    }
    double* const alongAxis = aom == AOM_X ? &x : aom == AOM_Y ? &y : &z;
    *alongAxis /= *divisor;
    step.SetNominal(x, y, z);
    const double along = *alongAxis;
    int kind = DT_LINEAR;
    double error = value;
    switch (dataBits) {
    case DTB_LINEAR:
        // The simulated laser reads only its noise; the machine's own travel is added to it.
        if (dynamic_cast<CLaserOffline*>(laser))
            value += along;
        // For example, 100.000 travelled against 99.998 read gives an error of 0.002.
        error = along - value;
        break;
    case DTB_HOR_STRAIGHTNESS:
        kind = DT_HOR_STRAIGHTNESS;
        // The across coordinate is Y for the X axis and X for the others.
        error = value - (aom == AOM_X ? y : x);
        break;
    case DTB_VER_STRAIGHTNESS:
        kind = DT_VER_STRAIGHTNESS;
        // The across coordinate is Y for the Z axis and Z for the others.
        error = value - (aom == AOM_Z ? y : z);
        break;
    case DTB_ROLL:
    case DTB_ROLL_LEVEL:
        kind = DT_ROLL;
        break;
    case DTB_PITCH:
        kind = DT_PITCH;
        break;
    case DTB_YAW:
        kind = DT_YAW;
        break;
    default:
        return 2;
    }
    // Angular and roll kinds store the instrument's value unchanged.
    step.SetData(kind, error, 1);
    return 0;
}

void CDataColl1D::ResetAxisData(CAxisData& axis, int run, unsigned dataBits) {
    // A 1-D run never raises the planned number of runs, so an interrupted one leaves the plan as it is.
    const int n = StepCount(axis);
    // A full run loses only this kind's data. A partly filled run loses all its steps.
    if (axis.GetCount(run, RUN_OUTWARD) == n + 1 && axis.GetCount(run, RUN_RETURN) == n + 1)
        axis.ResetAll(run, dataBits);
    else
        axis.RemoveAll(run);
}
