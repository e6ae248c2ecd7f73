/*
 * Runs a 6-D laser data collection for one axis on a worker thread. CollectAxisData starts
 * CoreCollectAxisData6D, which builds a Worker. The Worker checks the CMM, the laser and the axis,
 * and prepares both instruments. For each run, from the first incomplete one to the last required
 * one, it measures every step outward, makes a hysteresis move, settles, and measures every step
 * back. Each step is sampled in one of two ways: GetStepDataProc1 averages readings into a ring
 * until every measured kind is stable, and GetStepDataProc2 has the laser record a timed burst
 * while it polls the CMM, then trims the burst at three sigma. MeasurePlan comes from the axis's
 * roll method and auxiliary-roll flag, and it decides which kinds are sampled, subtracted, stored
 * and cleared; ResetAxisData undoes interrupted runs and lowers a run count that preparation
 * raised.
 */
#include "runs/DataColl6D.h"

#include "app/AppData.h"
#include "cmm/CMMCtrl.h"
#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/StepData.h"
#include "document/StepDataGenerator.h"
#include "document/StepPlausibility.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringRC.h"
#include "framework/core/StringTable.h"
#include "instruments/Laser6D.h"
#include "instruments/ResultCodes.h"
#include "resources/StringIds.h"
#include "runs/DriverHandOver.h"
#include "runs/RunEquipment.h"
#include "runs/RunTexts.h"
#include "runs/RunTimeEstimate.h"
#include "runs/RunWorker.h"
#include "runs/StepUpdate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Texts shown when a collection stops or its logs cannot be written; their %u, %i and %s fields
// are filled by fw::Format where they are used.
const char kNoAxis[] = "The axis has no axis of measurement.\nData collection will be aborted.";
const char kLaserBusy[] = "Laser busy.";
const char kTaskSetupFailed[] = "Error setting up the data recording task.";
const char kTaskFailed[] = "An error occured during the data recording task.";
const char kNoSamples[] =
    "The high-speed settings of the template (%u ms at %u Hz) give no sample to record.\n"
    "Data collection will be aborted.";
const char kOutOfRange[] = "The laser readings of this step stayed out of the calibrated range after %i "
                           "retries.\nCheck the beam and the sensors; data collection will be aborted.";
const char kFolderFailed[] = "Orvane was unable to create the following log file directory:\n%s";
const char kUnsafeLabel[] =
    "The high-speed logs are not written: the CMM serial number \"%s\" cannot be used "
    "as a folder name.";

constexpr unsigned kListMaskAll =
    DTB_LINEAR | DTB_HOR_STRAIGHTNESS | DTB_VER_STRAIGHTNESS | DTB_ROLL | DTB_PITCH | DTB_YAW; // 111
// Pause before the first outward step of a run and after the hysteresis move; the abort event ends
// it early.
constexpr unsigned kSettleMs = 4000;
// Subtracted from the axis's sensor head offset to give the interferometer dead path, which
// SetUpLaser clamps at zero: an offset of 40 gives 15, and an offset of 20 gives 0.
constexpr double kSensorHeadDeadPath = 25.0;
// Multiplied by the readings per sample to give the out-of-range retries allowed in one step, e.g.
// 4 readings per sample allow 40 retries.
constexpr int kRetriesPerReading = 10;
// The recording poll gives the laser and the CMM link a moment and lets Abort end it.
constexpr unsigned kRecordingPollMs = 1;

} // namespace

// What a 6-D run measures on an axis, by its roll method and auxiliary-roll flag.
struct CDataColl6D::MeasurePlan {
    bool fromStraightness = false; // roll method 1
    bool auxRoll = false;          // the second line measured for roll only
    unsigned validMask = DTB_ALL;  // the sensors a reading needs in range
    unsigned listMask = kListMaskAll;

    // Any roll method other than from-straightness keeps the defaults: every kind is measured and
    // the full sensor mask must be in range.
    static MeasurePlan Of(const CAxisData& axis) {
        MeasurePlan plan;
        if (axis.GetRollMethod() != RM_FROM_STRAIGHTNESS)
            return plan;
        plan.fromStraightness = true;
        plan.auxRoll = axis.GetAuxRoll() != 0;
        plan.validMask = plan.auxRoll ? DTB_HOR_STRAIGHTNESS | DTB_VER_STRAIGHTNESS : 103u;
        plan.listMask = plan.auxRoll ? DTB_ROLL : 103u;
        return plan;
    }
    // With roll from straightness the axis is measured on two lines: the auxiliary line gives only
    // roll, and the main line gives every kind but roll.
    bool Measures(int kind) const {
        if (!fromStraightness)
            return true;
        return auxRoll ? kind == DT_ROLL : kind != DT_ROLL;
    }
    // Kinds this run does not measure are stored as "no value".
    void MarkUnmeasured(CStepData& step) const {
        for (int t = 0; t < kNoOfDataTypes; ++t)
            if (!Measures(t))
                step.SetData(t, kNoValue, 1);
    }
};

namespace {

// Used in the run log line and in the log file name. The auxiliary roll line gets its own name
// whatever its axis, and an axis outside X, Y and Z gives null, which makes Execute stop.
const char* AxisName(const CAxisData& axis) {
    if (axis.GetAuxRoll())
        return "Z(roll)";
    switch (axis.GetAOM()) {
    case AOM_X:
        return "X";
    case AOM_Y:
        return "Y";
    case AOM_Z:
        return "Z";
    default:
        return nullptr;
    }
}

// The generator's results that still give a filled reading (a sensor out of range is only marked).
bool ReadingUsable(int code) {
    // Codes from 0 down to -6 count as usable; a positive code or one below -6 ends the step with
    // the generator's error text.
    return code <= 0 && code >= -6;
}

// All three nominals exactly zero means no position has been written into the step yet, and
// GetStepDataProc1 then lets roll set it.
bool SamePositionZero(const CStepData& step) {
    return step.GetNominalX() == 0.0 && step.GetNominalY() == 0.0 && step.GetNominalZ() == 0.0;
}

// Appends to a log file for the life of the object; a file that cannot be opened is skipped.
class LogFile {
public:
    // An empty path opens no file, so Write does nothing; this is how an unset log file name turns
    // logging off.
    explicit LogFile(const std::string& path) : m_file(path.empty() ? nullptr : fw::OpenForAppend(path)) {}
    ~LogFile() {
        if (m_file)
            std::fclose(m_file);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    void Write(const std::string& line) {
        if (m_file)
            std::fwrite(line.data(), 1, line.size(), m_file);
    }

private:
    std::FILE* m_file;
};

} // namespace

// The work of one 6-D collection on the worker thread.
class CDataColl6D::Worker : public CRunWorker {
public:
    // The CMM and the laser come from the equipment manager. Either may stay null, and Execute
    // then stops before any movement.
    explicit Worker(tagTHREADPARAMS& p)
        : CRunWorker(p, p.pEquipMgr ? p.pEquipMgr->GetCMMCtrl() : nullptr, nullptr),
          m_measure(MeasurePlan::Of(*p.pAxis)) {
        if (p.pEquipMgr)
            m_laser = p.pEquipMgr->GetLaser6D();
    }

private:
    bool Execute(CDriverHandOver& handOver) override;
    // bPlanRaised, set in Execute, tells the reset to take back the run that PrepareDataCollection
    // added.
    void ResetRun(int run) override { ResetAxisData(m_axis, run, m_p.bPlanRaised != 0); }
    fw::Message FinishedMessage() const override {
        return fw::msg::Make<fw::msg::kRun6dFinished>(0, 0, m_axis);
    }
    uint32_t AbortedMessageId() const override { return fw::msg::kRun6dAborted; }
    // The CMM's pane, and the 6-D laser's, which shows the averaging.
    std::vector<int> StepTextPanes() const override { return {kCmmPane, kLaser6dPane}; }
    bool SetUpLaser();
    void ChooseLogFile(int run);
    bool MeasureRun(int run);
    bool MeasureStep(int run, int k, enRunDir dir);
    void SubtractReference(CStepData& step) const;
    CStepData Store(int run, int k, enRunDir dir, CStepData step);
    void Status(int pane, const CStringRC& text) { SendStatus(&m_sink, fw::msg::kRunStatusText, pane, text); }

    // Built once from the axis when the worker is made, and used unchanged for every run and step.
    const MeasurePlan m_measure;
    CLaser6D* m_laser = nullptr;
    const char* m_name = "";
    // The first run to make, found by PrepareDataCollection; the runs before it are complete for
    // every measured kind.
    int m_r0 = 0;
    int m_lastRun = 0;
    // Index of the last step, so each direction visits n+1 positions, 0 through n.
    int m_n = 0;
    // The CMM position read before the first run; NextPos places each step relative to it.
    tagCMMAXES m_base;
    CRunTimeEstimate m_estimate{0, 0, 0};
    int m_stepsPlanned = 0;
    int m_stepsTaken = 0;
    // The step-0 reading that later readings of the run are made relative to.
    CStepData m_reference;
    CStepData m_previous; // the step of the same direction measured last
    std::string m_logFileName;
    // Limits the unsafe-label warning to one showing per collection, since ChooseLogFile runs once
    // per run.
    bool m_labelRefused = false;
};

bool CDataColl6D::Worker::Execute(CDriverHandOver& handOver) {
    if (!m_cmm)
        return Stop(kNoCmm);
    if (!m_laser)
        return Stop(fw::Format(CRunTexts::kNoLaser, "6-D"));
    m_name = AxisName(m_axis);
    if (!m_name)
        return Stop(kNoAxis);
    m_sink.Send(fw::msg::Make<fw::msg::kRun6dStart>(0, 0, m_axis));
    // What the CMM reported before this run is not this run's to tell.
    m_cmm->MarkErrorsRead();
    // A CMM bound to the thread that connected it (Ventrix) was given up by the starting thread.
    if (const std::string failed = handOver.Take(); !failed.empty())
        return Stop(failed);

    const uint32_t planned = m_axis.GetReqNoOfRuns();
    // An empty text is passed, so Stop adds no message of its own to what preparation did.
    if (!PrepareDataCollection(m_cmm, m_laser, &m_axis, &m_plan, m_r0, m_p.bSingleAxis))
        return Stop(std::string());
    // Records whether preparation raised the required runs (planned 3 with runs 0 to 2 complete
    // becomes 4), so that ResetRun can lower it again.
    m_p.bPlanRaised = m_axis.GetReqNoOfRuns() > planned ? 1 : 0;
    if (const enCMMStatus read = m_cmm->GetPosition(m_base); read != CMM_READY)
        return StopOnFault(m_r0, PositionErrorText(m_cmm, read));
    // The laser is set up after preparation, so the expansion coefficient read from the CMM
    // replaces the one PrepareDataCollection set from the axis.
    if (!SetUpLaser())
        return false;

    m_n = StepCount(m_axis);
    m_lastRun = int(m_axis.GetReqNoOfRuns()) - 1;
    m_estimate = CRunTimeEstimate(m_n, m_r0, m_lastRun);
    // Progress total covering both directions of each remaining run; e.g. r0 0, last run 2 and n
    // 10 give 3 × 2 × 11 = 66 steps.
    m_stepsPlanned = (m_lastRun - m_r0 + 1) * 2 * (m_n + 1);
    for (int run = m_r0; run <= m_lastRun; ++run)
        if (!MeasureRun(run))
            return false;
    return true;
}

// Zeroes the laser and sets its dead path and expansion coefficient. A failure stops the
// collection with the laser's own cause, or with the result code's text when the laser gives none.
bool CDataColl6D::Worker::SetUpLaser() {
    m_laser->Reset(RESET_ZERO);
    const double deadPath = m_axis.GetSensorHeadOffset() - kSensorHeadDeadPath;
    m_laser->SetDeadPathIFM(deadPath > 0.0 ? deadPath : 0.0);
    std::string notRead;
    const std::optional<double> expansion = ExpansionCoefficient(m_cmm, m_axis, notRead);
    if (!expansion)
        return Stop(notRead);
    const int result = m_laser->SetExpCoeff(*expansion);
    if (result != instr::kSuccess) {
        const std::string cause = m_laser->GetErrorCause();
        return Stop(cause.empty() ? instr::ResultText(result) : cause);
    }
    return true;
}

void CDataColl6D::Worker::ChooseLogFile(int run) {
    m_logFileName.clear();
    const std::string& label = m_p.strLabel;
    if (!m_p.bCreateHighSpeedLog || label.empty())
        return;
    // The serial number becomes a folder and a file name: it must stay one name inside the data folder.
    if (!fw::Paths::IsSafeComponent(label)) {
        if (!m_labelRefused)
            fw::MessageBox(fw::Format(kUnsafeLabel, label.c_str()), fw::MB_OK | fw::MB_ICONEXCLAMATION);
        m_labelRefused = true;
        return;
    }
    const CAppData* settings = fw::Context().appData;
    // Falls back to the default data folder when the application has no settings object.
    const std::string dataFolder = settings ? settings->GetDefFilePath() : fw::Paths::DataFolder();
    const std::string folder = fw::Paths::Join(fw::Paths::Join(dataFolder, label), "HighSpeedLog");
    if (!fw::Paths::IsFolder(folder) && !fw::Paths::MakeFolders(folder)) {
        fw::MessageBox(fw::Format(kFolderFailed, folder.c_str()), fw::MB_OK | fw::MB_ICONEXCLAMATION);
        return;
    }
    // e.g. label SN1, axis X and run 2 give <data>/SN1/HighSpeedLog/SN1_X-Axis_Run2;
    // GetStepDataProc2 and Average append _CMM.log and _API.log to it.
    m_logFileName = fw::Paths::Join(folder, fw::Format("%s_%s-Axis_Run%i", label.c_str(), m_name, run));
}

// A run is the outward pass 0..n, a hysteresis move, a settle, then the return pass n..0. An abort
// during the move or the settle resets the run, and a move fault stops with the CMM's text.
bool CDataColl6D::Worker::MeasureRun(int run) {
    fw::Clock& clock = *fw::Context().clock;
    BeginRun(run);
    // The required count covers both directions of the axis's step count.
    m_axis.SetRequiredSteps(run, uint32_t(2 * m_axis.GetNoOfSteps()));
    const auto runStart = clock.Now();
    // Chosen again for each run, because the run number is part of the log file name.
    ChooseLogFile(run);

    for (int k = 0; k <= m_n; ++k)
        if (!MeasureStep(run, k, RUN_OUTWARD))
            return false;

    Status(1, CStringRC(std::string(kHysteresisMove)));
    enCMMStatus last = CMM_READY;
    if (!MakeHysteresisMove(m_axis, m_cmm, &last, &m_abort))
        return m_abort.IsSet() ? StopAfterReset(run, std::string(), 1)
                               : StopOnFault(run, MoveFailureText(m_cmm, last));
    Status(1, CStringRC(std::string(CRunTexts::kStabilizing)));
    if (!clock.SleepMsUnless(kSettleMs, m_abort))
        return StopAfterReset(run, std::string(), 1);

    for (int k = m_n; k >= 0; --k)
        if (!MeasureStep(run, k, RUN_RETURN))
            return false;

    const std::string line = fw::Format(CRunTexts::kRunLogLine6d, m_name, run,
                                        DurationText(SecondsBetween(runStart, clock.Now())).c_str());
    // The last argument tells CompleteRun whether this is the final run of the collection.
    return CompleteRun(run, line, run == m_lastRun);
}

// Moves to step k, samples it, makes it relative to the reference, checks it for plausibility and
// stores it. Every failure path ends the run through StopAfterReset, StopOnFault or
// StopOnRefusedStep and returns false.
bool CDataColl6D::Worker::MeasureStep(int run, int k, enRunDir dir) {
    if (m_abort.IsSet())
        return StopAfterReset(run, std::string(), 1);
    UpdateRunStatus(&m_sink, run + 1, int(m_axis.GetReqNoOfRuns()), k, m_n, m_axis.GetNoOfSteps(),
                    m_estimate.Minutes(), dir);
    if (!MachineStarted(run))
        return false;
    std::string error;
    if (!MoveToTarget(&m_sink, fw::msg::kRunStatusText, m_cmm, NextPos(m_axis, m_base, k, m_n), error,
                      m_abort))
        return m_abort.IsSet() ? StopAfterReset(run, std::string(), 1) : StopOnFault(run, error);
    // Only the very first position of a run gets this settle; the return pass starts after the
    // settle in MeasureRun.
    if (k == 0 && dir == RUN_OUTWARD) {
        Status(1, CStringRC(std::string(CRunTexts::kStabilizing)));
        if (!fw::Context().clock->SleepMsUnless(kSettleMs, m_abort))
            return StopAfterReset(run, std::string(), 1);
    }

    CStepData step;
    int result;
    if (m_plan.IsHighSpeedParmsUsed()) {
        // With roll from straightness the template's dwell is used as it is; otherwise it is
        // doubled, e.g. 500 ms becomes 1000 ms.
        const unsigned dwell = m_plan.GetDwellTime() * (m_measure.fromStraightness ? 1u : 2u);
        result =
            GetStepDataProc2(&m_sink, m_cmm, m_laser, m_axis, m_plan, m_abort, step, dwell, m_logFileName);
    } else {
        result = GetStepDataProc1(&m_sink, m_cmm, m_laser, m_axis, m_abort, step);
    }
    // The sampler has shown what failed.
    if (result == 2)
        return StopOnFault(run, std::string());
    // 1 means the abort event was seen while sampling.
    if (result == 1)
        return StopAfterReset(run, std::string(), 1);
    Status(2, CStringRC(ids::kStrWaitingAfterStep));

    // k 0 comes twice per run: first on the way out and last on return. Each time its reading
    // becomes the reference, so both k-0 steps store zero for the measured kinds, while return
    // steps n..1 are measured against the outward k-0 reading.
    if (k == 0) {
        if (run == 0) {
            const CCmmPos at(step.GetNominalX(), step.GetNominalY(), step.GetNominalZ());
            // Without roll from straightness the whole step is the start position. Otherwise only
            // the kinds this line measures get its nominal position, and the other line's start
            // positions stay.
            if (!m_measure.fromStraightness)
                m_axis.SetStartPos(step);
            else
                for (int t = 0; t < kNoOfDataTypes; ++t)
                    if (m_measure.Measures(t))
                        m_axis.SetStartPos(t, at);
        }
        m_reference = step;
    }
    SubtractReference(step);
    // Each direction's first step has no neighbour measured before it.
    const bool first = k == (dir == RUN_OUTWARD ? 0 : m_n);
    // A non-empty text means the step is refused, and the run stops with that text.
    if (const std::string refusal = CStepPlausibility(m_axis).RunRefusal(
            step, m_reference, first ? nullptr : &m_previous, m_measure.listMask, run, k, dir);
        !refusal.empty())
        return StopOnRefusedStep(run, refusal);
    // Kept after subtraction, so the next check compares relative values of the same direction.
    m_previous = step;
    const CStepData stored = Store(run, k, dir, step);
    StepStored();
    m_estimate.StepDone(fw::Context().clock->Now(), run, k, dir);
    // Counts up toward m_stepsPlanned, which is smaller when the collection resumes from a later
    // r0.
    m_sink.Send(fw::msg::Make<fw::msg::kRun6dStepUpdate>(++m_stepsTaken, m_stepsPlanned,
                                                         tagSTEPUPDATE{stored, m_axis}));
    return true;
}

// With roll from straightness, the kinds this line does not measure keep their no-value mark
// instead of being subtracted.
void CDataColl6D::Worker::SubtractReference(CStepData& step) const {
    if (!m_measure.fromStraightness) {
        step -= m_reference;
        return;
    }
    for (int t = 0; t < kNoOfDataTypes; ++t)
        if (m_measure.Measures(t))
            step.SetData(t, step.GetData(t) - m_reference.GetData(t), 1);
}

// A run counts as filled when both directions already hold n+1 steps. In that case a
// from-straightness line overwrites the matching step and takes the kinds it does not measure from
// the stored step. The auxiliary line also keeps the stored nominal position and weather. In every
// other case the step is added to the list.
CStepData CDataColl6D::Worker::Store(int run, int k, enRunDir dir, CStepData step) {
    const bool filled =
        m_axis.GetCount(run, RUN_OUTWARD) == m_n + 1 && m_axis.GetCount(run, RUN_RETURN) == m_n + 1;
    if (m_measure.fromStraightness && filled) {
        // The other line of this axis measured the run already: keep what this one does not measure.
        const CAxisData::Position place = m_axis.FindIndex(run, k, dir);
        if (!place.IsNull()) {
            const CStepData stored = m_axis.GetAt(run, place, dir);
            for (int t = 0; t < kNoOfDataTypes; ++t)
                if (!m_measure.Measures(t))
                    step.SetData(t, stored.GetData(t), stored.GetRangeFlag(t));
            if (m_measure.auxRoll) {
                step.SetNominal(stored.GetNominalX(), stored.GetNominalY(), stored.GetNominalZ());
                step.SetWeatherData(stored.GetWeatherData());
            }
            m_axis.SetAt(run, place, step, dir, kListMaskAll, 0, 0);
            return step;
        }
    }
    // The in-run goes from step n down to 0; adding each at the head keeps the list in step order.
    if (dir == RUN_OUTWARD)
        m_axis.AddTail(run, step, dir, m_measure.listMask);
    else
        m_axis.AddHead(run, step, dir, m_measure.listMask);
    return step;
}

// Hands CoreCollectAxisData6D to Start as the thread function for the parameters Start builds.
bool CDataColl6D::CollectAxisData(fw::MessageSink* notify, CAxisData* axis, CCmmCalibrationTemplate* plan,
                                  unsigned dataBits, std::string label, int singleAxis) {
    return Start(notify, axis, plan, dataBits, std::move(label), singleAxis, &CoreCollectAxisData6D);
}

std::string CDataColl6D::EndOfAxisNoticeText() const {
    // The elapsed seconds are shown as minutes and seconds, e.g. 125 s gives 2 and 5.
    const long long s = ElapsedSinceStart().count();
    return fw::Format(fw::LoadString(ids::kStrCollection6dDone).c_str(), int(s / 60), int(s % 60));
}

// Returns 2 at once when any required parameter is missing; otherwise it returns the worker's exit
// code.
unsigned CDataColl6D::CoreCollectAxisData6D(tagTHREADPARAMS* params) {
    if (!params || !params->hNotify || !params->pAxis || !params->pTemplate || !params->pAbortEvent)
        return 2;
    return Worker(*params).Run();
}

// Finds the first run to make and makes sure the plan includes it, then sets up the laser filter
// and the CMM's probe, temperature compensation, speeds, parameters and emergency stop. Returns
// false without preparing the CMM when all allowed runs are complete.
bool CDataColl6D::PrepareDataCollection(CCMMCtrl* cmm, CLaser6D* laser, CAxisData* axis,
                                        CCmmCalibrationTemplate* plan, int& r0, int singleAxis) {
    if (!cmm || !laser || !axis || !plan)
        return false;
    const MeasurePlan measure = MeasurePlan::Of(*axis);
    r0 = 0;
    // The first run to make follows the highest run completed for any measured kind, e.g. linear
    // complete up to run 2 and roll up to run 0 give r0 3.
    for (int t = 0; t < kNoOfDataTypes; ++t)
        if (measure.Measures(t))
            r0 = std::max(r0, HighestCompleteRun(*axis, t) + 1);
    if (r0 >= kMaxNoOfRuns) {
        fw::MessageBox(ids::kStrEightRunsComplete, fw::MB_OK | fw::MB_ICONINFORMATION);
        return false;
    }
    // Every planned run is complete: the collection makes one more.
    const uint32_t planned = axis->GetReqNoOfRuns();
    if (uint32_t(r0) >= planned)
        axis->SetReqNoOfRuns(uint32_t(r0) + 1);
    // Each failure after the raise goes through refuse, which restores the planned run count.
    const auto refuse = [&] {
        axis->SetReqNoOfRuns(planned);
        return false;
    };

    uint32_t duration = 0, frequency = 0, filter = 0;
    plan->GetHighSpeedParams(duration, frequency, filter);
    laser->SetExpCoeff(axis->GetScaleExpCoeff());
    laser->SetSlidWndSize(filter);
    cmm->SetupProbePin(tagPROBEPIN{});
    if (!PrepareTempComp(cmm, *axis, *plan, r0, {0, 1, 2, 3, 4, 5}, singleAxis))
        return refuse();
    if (!PrepareSpeeds(cmm, *plan))
        return refuse();
    PrepareParameters(cmm, *plan, CRunTexts::kParameterFailed);
    if (!PrepareEstop(cmm))
        return refuse();
    return true;
}

// Samples one step with the laser in averaging mode. Each sample averages perSample in-range
// readings together with their CMM positions and goes into a ring. Once the ring is full, each new
// sample is compared with the whole ring. Returns 0 when every measured kind is stable, 1 on
// abort, and 2 on an error the operator has been shown.
int CDataColl6D::GetStepDataProc1(fw::MessageSink* window, CCMMCtrl* cmm, CLaser6D* laser,
                                  const CAxisData& axis, const fw::ManualResetEvent& abort, CStepData& step) {
    const enAxisOfMeasurement aom = axis.GetAOM();
    if (aom < AOM_X || aom > AOM_Z || !cmm || !laser)
        return 2;
    const MeasurePlan measure = MeasurePlan::Of(axis);
    step.SetAOM(aom);
    // Kinds this line does not measure are marked as no value up front; the stability and
    // averaging steps skip them.
    measure.MarkUnmeasured(step);
    CStepData shown;
    shown.SetAOM(aom);
    // An empty stability display is sent before the first sample arrives.
    window->Send(fw::msg::Make<fw::msg::kRun6dStability>(0, 0, shown));

    // Both counts are at least 1, so the ring and the per-sample averages never divide by zero.
    const int ringSize = std::max(1, int(axis.GetNoOfSamplesPerStep()));
    const int perSample = std::max(1, int(axis.GetNoOfPreAvg()));
    // retries is shared by every sample of the step, so the limit applies to the whole step, not
    // to each sample.
    const int retryLimit = kRetriesPerReading * perSample;
    // e.g. a linear stability setting of 2 gives a tolerance of 0.001. A roll-only line compares
    // every kind, roll included, against the linear tolerance, since its roll comes from
    // straightness.
    const double linearTolerance = axis.GetStabilityLinear() / 2000.0;
    const double angleTolerance = axis.GetStabilityAngle() / 2000000.0;
    const auto toleranceOf = [&](int t) {
        return t <= DT_VER_STRAIGHTNESS || measure.auxRoll ? linearTolerance : angleTolerance;
    };

    CStepDataGenerator generator(aom, axis.GetAOA(), axis.GetADS(), laser, CAPTURE_ALL);
    std::string notRead;
    // The divisor scales the measured-axis coordinate of each CMM position and is read once per
    // step.
    const std::optional<double> divisor = AxisScaleDivisor(cmm, aom, notRead);
    if (!divisor) {
        ShowError(notRead);
        return 2;
    }
    std::vector<CStepData> ring(static_cast<size_t>(ringSize));
    bool ringFull = false;
    bool stable[kNoOfDataTypes] = {};
    // Every entry starts true, so each kind's ring mean is written the first time that kind turns
    // stable.
    bool changed[kNoOfDataTypes] = {true, true, true, true, true, true};
    double deviation[kNoOfDataTypes] = {};
    int retries = 0;
    const std::string averaging = fw::LoadString(ids::kStrAveragingSample);

    // place is the ring slot the next sample fills; counter only numbers the passes shown to the
    // operator.
    for (int place = 0, counter = 0;; ++counter) {
        SendStatus(window, fw::msg::kRunStatusText, 2, CStringRC(fw::Format(averaging.c_str(), counter)));
        if (abort.IsSet())
            return 1;

        double sums[kNoOfDataTypes] = {};
        double position[3] = {};
        CWeatherData weather;
        for (int taken = 0; taken < perSample;) {
            if (abort.IsSet())
                return 1;
            tagCMMAXES p;
            if (!ReadSamplePosition(cmm, p))
                return 2;
            const int code = generator.Generate();
            if (!ReadingUsable(code)) {
                ShowError(generator.GetError());
                return 2;
            }
            CStepData reading = generator.GetData();
            // Validity is judged by the plan's sensor mask before roll is copied from
            // straightness.
            const bool valid = reading.IsRangeValid(measure.validMask);
            if (measure.auxRoll)
                CopyStraightnessToRoll(reading, aom, axis.GetAOA());
            if (!valid) {
                // An out-of-range reading does not count toward the sample but uses up one retry.
                if (retries == retryLimit) {
                    fw::Context().prompt->Ask(fw::Format(kOutOfRange, retries),
                                              CRunTexts::kLaserErrorCaption6d, fw::MB_OK | fw::MB_ICONERROR,
                                              0);
                    return 2;
                }
                ++retries;
                continue;
            }
            // The sample's weather comes from its first in-range reading.
            if (taken == 0)
                weather = reading.GetWeatherData();
            for (int t = 0; t < kNoOfDataTypes; ++t)
                sums[t] += reading.GetData(t);
            double at[3] = {p.x, p.y, p.z};
            at[aom] /= *divisor;
            for (int c = 0; c < 3; ++c)
                position[c] += at[c];
            ++taken;
        }

        CStepData& sample = ring[size_t(place)];
        sample = CStepData();
        sample.SetAOM(aom);
        for (int t = 0; t < kNoOfDataTypes; ++t)
            sample.SetData(t, sums[t] / perSample, 1);
        sample.SetNominal(position[0] / perSample, position[1] / perSample, position[2] / perSample);
        sample.SetWeatherData(weather);
        RawToParError(sample, aom);

        // Stability is judged only once every ring slot holds a sample. d[t] is the signed
        // difference of largest size between the new sample and any ring entry, e.g. new 1.0
        // against 1.3 and 0.9 gives -0.3.
        if (ringFull) {
            double d[kNoOfDataTypes] = {};
            for (int t = 0; t < kNoOfDataTypes; ++t)
                for (const CStepData& other : ring) {
                    const double diff = sample.GetData(t) - other.GetData(t);
                    if (std::fabs(diff) > std::fabs(d[t]))
                        d[t] = diff;
                }
            // On the roll-only line a kind that is once within tolerance stays stable. Otherwise
            // the first pass within tolerance makes the kind stable, and later passes replace its
            // deviation only when it is smaller, marking the kind changed.
            for (int t = 0; t < kNoOfDataTypes; ++t) {
                if (!measure.Measures(t))
                    continue;
                if (measure.auxRoll) {
                    stable[t] = stable[t] || std::fabs(d[t]) < toleranceOf(t);
                } else if (stable[t]) {
                    if (std::fabs(d[t]) < std::fabs(deviation[t])) {
                        deviation[t] = d[t];
                        changed[t] = true;
                    }
                } else if (std::fabs(d[t]) < toleranceOf(t)) {
                    deviation[t] = d[t];
                    stable[t] = true;
                }
            }
            // Each kind keeps the ring mean of the pass where its deviation was smallest.
            unsigned stableMask = 0;
            for (int t = 0; t < kNoOfDataTypes; ++t) {
                if (!measure.Measures(t) || !stable[t])
                    continue;
                stableMask |= DataTypeBit(t);
                if (!changed[t])
                    continue;
                changed[t] = false;
                double mean = 0.0, x = 0.0, y = 0.0, z = 0.0;
                for (const CStepData& s : ring) {
                    mean += s.GetData(t);
                    x += s.GetNominalX();
                    y += s.GetNominalY();
                    z += s.GetNominalZ();
                }
                step.SetData(t, mean / ringSize, 1);
                // The nominal position follows linear; roll sets it only while the step's nominal
                // is still all zero, e.g. on the roll-only line, where linear is not measured.
                if (t == DT_LINEAR || (t == DT_ROLL && SamePositionZero(step)))
                    step.SetNominal(x / ringSize, y / ringSize, z / ringSize);
            }
            // The roll-only line leaves deviation at zero, so its display shows only which kinds
            // are stable.
            if (!measure.auxRoll)
                for (int t = 0; t < kNoOfDataTypes; ++t)
                    shown.SetData(t, deviation[t], 1);
            window->Send(fw::msg::Make<fw::msg::kRun6dStability>(0, intptr_t(stableMask), shown));

            bool all = true;
            for (int t = 0; t < kNoOfDataTypes; ++t)
                all = all && (!measure.Measures(t) || stable[t]);
            // The step ends once every measured kind is stable, and takes its weather from ring
            // slot 0.
            if (all) {
                step.SetWeatherData(ring[0].GetWeatherData());
                return 0;
            }
        }
        // The ring wraps, so after it first fills, each new sample overwrites the oldest.
        if (++place == ringSize) {
            place = 0;
            ringFull = true;
        }
    }
}

// Samples one step in high-speed mode. It waits out the dwell, has the laser record count samples
// at a fixed period, and polls CMM positions until the recording completes. It then reads back and
// averages the record. Return codes are the same as for GetStepDataProc1.
int CDataColl6D::GetStepDataProc2(fw::MessageSink* window, CCMMCtrl* cmm, CLaser6D* laser,
                                  const CAxisData& axis, const CCmmCalibrationTemplate& plan,
                                  const fw::ManualResetEvent& abort, CStepData& step, unsigned dwellMs,
                                  const std::string& logFileName) {
    const enAxisOfMeasurement aom = axis.GetAOM();
    if (aom < AOM_X || aom > AOM_Z || !cmm || !laser)
        return 2;
    const MeasurePlan measure = MeasurePlan::Of(axis);
    uint32_t duration = 0, frequency = 0, filter = 0;
    plan.GetHighSpeedParams(duration, frequency, filter);
    // e.g. 500 ms at 200 Hz gives 100 samples; the zero-frequency test comes before the division
    // below.
    const uint64_t count = uint64_t(duration) * frequency / 1000;
    if (frequency == 0 || count == 0) {
        ShowError(fw::Format(kNoSamples, duration, frequency));
        return 2;
    }
    // Integer division, e.g. 300 Hz gives a 3 ms period.
    const unsigned period = 1000 / frequency;

    fw::Clock& clock = *fw::Context().clock;
    SendStatus(window, fw::msg::kRunStatusText, 1, CStringRC(std::string(CRunTexts::kStabilizing)));
    if (!clock.SleepMsUnless(dwellMs, abort))
        return 1;

    CStepDataGenerator generator(aom, axis.GetAOA(), axis.GetADS(), laser, CAPTURE_RECORD);
    const int started = laser->StartRecTask(period, unsigned(count));
    if (started != instr::kSuccess) {
        const std::string cause = laser->GetErrorCause();
        // A busy task and a capture failure get fixed texts; any other failure shows the laser's
        // cause, or the result code's text when the cause is empty.
        ShowError(started == instr::kErrTaskBusy  ? kLaserBusy
                  : started == instr::kErrCapture ? kTaskSetupFailed
                  : !cause.empty()                ? cause
                                                  : instr::ResultText(started));
        return 2;
    }

    double sum[3] = {};
    int polls = 0;
    {
        // The block closes the CMM log before the recorded samples are read.
        LogFile log(logFileName.empty() ? std::string() : logFileName + "_CMM.log");
        const uint64_t first = clock.TickMs();
        // The loop body runs at least once, so polls is at least 1 for the nominal average below.
        for (;;) {
            tagCMMAXES p;
            if (!ReadSamplePosition(cmm, p))
                return 2;
            sum[0] += p.x;
            sum[1] += p.y;
            sum[2] += p.z;
            log.Write(fw::Format("%4d\t%18.8f\t%13.6f\t%13.6f\t%13.6f\r\n", polls,
                                 double(clock.TickMs() - first) / 1000.0, p.x, p.y, p.z));
            ++polls;
            const enTaskStatus status = laser->RecTaskStatus();
            if (status == TASK_STATUS_FAILED_4 || status == TASK_STATUS_FAILED_5) {
                ShowError(kTaskFailed);
                return 2;
            }
            if (status == TASK_STATUS_COMPLETE)
                break;
            if (abort.IsSet())
                return 1;
            clock.SleepMs(kRecordingPollMs);
        }
    }

    std::vector<CStepData> samples;
    samples.reserve(size_t(count));
    // Each Generate call yields the next recorded sample, and count calls read the whole record.
    for (uint64_t i = 0; i < count; ++i) {
        if (!ReadingUsable(generator.Generate())) {
            ShowError(generator.GetError());
            return 2;
        }
        samples.push_back(generator.GetData());
        if (measure.auxRoll)
            CopyStraightnessToRoll(samples.back(), aom, axis.GetAOA());
    }
    // The nominal position is the mean of the CMM positions polled during recording.
    step = Average(samples, logFileName);
    step.SetAOM(aom);
    step.SetNominal(sum[0] / polls, sum[1] / polls, sum[2] / polls);
    RawToParError(step, aom);
    measure.MarkUnmeasured(step);
    return 0;
}

// For each kind, averages the samples inside an open band of the mean plus or minus three sample
// standard deviations. The kind is flagged in range only if every sample is. An empty input gives
// a default step.
CStepData CDataColl6D::Average(const std::vector<CStepData>& samples, const std::string& logFileName) {
    CStepData result;
    if (samples.empty())
        return result;
    result.SetAOM(samples.front().GetAOM());
    const double n = double(samples.size());
    double linearLow = 0.0, linearHigh = 0.0;
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        double mean = 0.0;
        int inRange = 1;
        for (const CStepData& s : samples) {
            mean += s.GetData(t);
            inRange = inRange && s.GetRangeFlag(t);
        }
        mean /= n;
        double squares = 0.0;
        for (const CStepData& s : samples)
            squares += (s.GetData(t) - mean) * (s.GetData(t) - mean);
        // Sample standard deviation; a single sample gives 0.
        const double sigma = samples.size() > 1 ? std::sqrt(squares / (n - 1.0)) : 0.0;
        const double low = mean - 3.0 * sigma;
        const double high = mean + 3.0 * sigma;
        double sum = 0.0;
        int inside = 0;
        for (const CStepData& s : samples)
            if (s.GetData(t) > low && s.GetData(t) < high) {
                sum += s.GetData(t);
                ++inside;
            }
        // Equal samples (or a single one) leave nothing strictly inside the band: their mean stands.
        result.SetData(t, inside ? sum / inside : mean, inRange);
        if (t == DT_LINEAR) {
            linearLow = low;
            linearHigh = high;
        }
    }
    // Weather comes from the latest sample whose linear value lies inside the linear band, or from
    // the last sample when none does.
    result.SetWeatherData(samples.back().GetWeatherData());
    for (auto s = samples.rbegin(); s != samples.rend(); ++s)
        if (s->GetData(DT_LINEAR) > linearLow && s->GetData(DT_LINEAR) < linearHigh) {
            result.SetWeatherData(s->GetWeatherData());
            break;
        }

    // One line per recorded sample: its index, then the values of the six kinds.
    if (!logFileName.empty()) {
        LogFile log(logFileName + "_API.log");
        int index = 0;
        for (const CStepData& s : samples)
            log.Write(fw::Format("%4d\t%11.4f\t%11.4f\t%11.4f\t%13.7f\t%13.7f\t%13.7f\r\n", index++,
                                 s.GetData(0), s.GetData(1), s.GetData(2), s.GetData(3), s.GetData(4),
                                 s.GetData(5)));
    }
    return result;
}

// Lowers the required runs only when the collection raised them, and never below 1.
void CDataColl6D::ResetAxisData(CAxisData& axis, int run, bool raisedRequiredRuns) {
    if (raisedRequiredRuns && axis.GetReqNoOfRuns() > 1)
        axis.SetReqNoOfRuns(axis.GetReqNoOfRuns() - 1);
    const MeasurePlan measure = MeasurePlan::Of(axis);
    const int n = StepCount(axis);
    // Both directions holding all n+1 steps means this run is shared with the other line, so only
    // this line's kinds are cleared; otherwise the whole run is removed.
    const bool filled = axis.GetCount(run, RUN_OUTWARD) == n + 1 && axis.GetCount(run, RUN_RETURN) == n + 1;
    if (measure.fromStraightness && filled)
        axis.ResetAll(run, measure.listMask);
    else
        axis.RemoveAll(run);
}

// Roll becomes the negated straightness value along with its range flag: horizontal for X or for Z
// aligned with Y, vertical for Y or for Z aligned with X. Other combinations leave the step
// unchanged.
void CDataColl6D::CopyStraightnessToRoll(CStepData& step, enAxisOfMeasurement axis,
                                         enAxisOfAlignment alignment) {
    int source = -1;
    if (axis == AOM_X || (axis == AOM_Z && alignment == AOA_Y))
        source = DT_HOR_STRAIGHTNESS;
    else if (axis == AOM_Y || (axis == AOM_Z && alignment == AOA_X))
        source = DT_VER_STRAIGHTNESS;
    if (source >= 0)
        step.SetData(DT_ROLL, -step.GetData(source), step.GetRangeFlag(source));
}
