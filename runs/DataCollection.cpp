#include "runs/DataCollection.h"

#include "cmm/CMMCtrl.h"
#include "cmm/brenmoor/ProtocolBrenmoor.h"
#include "devices/CmmFailureText.h"
#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/OrvaneDoc.h"
#include "document/StepCheck.h"
#include "document/StepData.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/Prompt.h"
#include "framework/core/SettingsStore.h"
#include "framework/core/StringRC.h"
#include "framework/core/StringTable.h"
#include "instruments/Laser1D.h"
#include "resources/StringIds.h"
#include "runs/CmmSetupReads.h"
#include "runs/DriverHandOver.h"
#include "runs/EndOfAxisNotice.h"
#include "runs/EquipmentSlots.h"
#include "runs/RunTexts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

namespace {

// Degrees Celsius; no sensor reads below it.
constexpr double kAbsoluteZero = -273.15;
const char kMachineStartQuestion[] =
    "Please put the CMM in Machine Start\nand hit the Retry button.\nCancel to abort data collection.";
const char kTempCompFailed[] = "Invalid TempComp Enable Command\n";
const char kTempsIncomplete[] =
    "Not every temperature could be read at the start of the run; the channels that failed keep "
    "their earlier readings.\n\n";
const char kMoveTimedOut[] =
    "The CMM did not finish its move within 30 seconds.\nData collection will be aborted.";
const char kMoveFailed[] = "The CMM reported the following error during a move:\n\n";

constexpr int kReadyTimeoutSeconds = 30;
constexpr unsigned kReadyPollMs = 100;

int64_t WholeSeconds(std::chrono::system_clock::time_point t) {
    return int64_t(std::chrono::system_clock::to_time_t(t));
}

} // namespace

CDataCollection::CDataCollection() : CDataCollection(static_cast<CRunEquipment*>(nullptr)) {}

CDataCollection::CDataCollection(CEquipmentMgr* manager)
    : CDataCollection(static_cast<CRunEquipment*>(nullptr)) {
    if (manager) {
        m_pSlots = std::make_unique<CEquipmentSlots>(*manager);
        m_pEquipment = m_pSlots.get();
    }
}

CDataCollection::CDataCollection(CRunEquipment* equipment)
    : m_pEquipment(equipment), m_pParams(std::make_unique<tagTHREADPARAMS>()) {
    // Read by the run itself, and only when there is an application to hold the setting.
    fw::AppContext& context = fw::Context();
    if (context.appData && context.settings)
        m_bCreateHighSpeedLog =
            context.settings->GetInt(fw::LoadString(ids::kStrSectionDefaults), "CreateHighSpeedLog", 0);
}

CDataCollection::~CDataCollection() {
    // An owner never goes away during a run; should it, the worker is stopped before its
    // parameter block and event disappear.
    if (m_hThread.joinable()) {
        m_evAbort.Set();
        m_hThread.join();
    }
}

bool CDataCollection::AppendLogLine(COrvaneDoc& doc, const fw::Message& message) const {
    const std::string* line = fw::msg::Get<fw::msg::kRunTimeStamp>(message);
    if (!line || !IsRunning())
        return false;
    doc.AppendComments(*line);
    return true;
}

bool CDataCollection::Abort() {
    if (m_bRunning)
        m_evAbort.Set();
    return true;
}

bool CDataCollection::Start(fw::MessageSink* notify, CAxisData* axis, CCmmCalibrationTemplate* plan,
                            unsigned dataBits, std::string label, int singleAxis, WorkerProc proc) {
    if (m_bRunning) {
        m_evAbort.Set();
        return true;
    }
    m_bRunning = 1;
    m_timeStart = fw::Context().clock->Now();
    m_evAbort.Reset();
    if (!axis || !plan || !notify) {
        m_bRunning = 0;
        return false;
    }
    // A line without a step would be "measured" without a single move.
    if (const std::string noStep = CStepCheck::NoStepText(*axis); !noStep.empty()) {
        m_bRunning = 0;
        ShowError(noStep);
        return false;
    }

    tagTHREADPARAMS& p = *m_pParams;
    p.hNotify = notify;
    p.nDataBits = dataBits;
    p.pEquipMgr = m_pEquipment;
    p.pAxis = axis;
    p.pTemplate = plan;
    p.pAbortEvent = &m_evAbort;
    p.strLabel = std::move(label);
    p.bSingleAxis = singleAxis;
    p.bCreateHighSpeedLog = m_bCreateHighSpeedLog;
    p.nRunInProgress = -1;
    p.bRunHasSteps = 0;
    p.nRunCompleted = -1;
    p.nRunKeptLast = -1;
    p.bPlanRaised = 0;

    // A driver bound to the thread that connected it is given up here and connected by the worker.
    CDriverHandOver::GiveUp(m_pEquipment ? m_pEquipment->GetCMMCtrl() : nullptr, HandedOverLaser());

    // The worker waits until this object holds its thread, as a thread created suspended would.
    auto resume = std::make_shared<fw::ManualResetEvent>();
    tagTHREADPARAMS* params = m_pParams.get();
    m_hThread = std::thread([proc, params, resume] {
        resume->Wait(-1);
        proc(params);
    });
    resume->Set();
    return true;
}

bool CDataCollection::Join() {
    if (m_hThread.joinable())
        m_hThread.join();
    return m_bRunning.exchange(0) != 0;
}

bool CDataCollection::JoinAndTakeBack() {
    if (!Join())
        return false;
    CCMMCtrl* cmm = m_pEquipment ? m_pEquipment->GetCMMCtrl() : nullptr;
    CLaser1D* laser = HandedOverLaser();
    const std::string failed = CDriverHandOver::TakeBack(cmm, laser);
    // The panes of the drivers the run borrowed show what they are now, before anything else the
    // end of the run tells: connected again, or not connected.
    fw::MessageSink* window = m_pParams->hNotify;
    const std::string notConnected = fw::LoadString(ids::kStrLevelNotConnected);
    if (window && CDriverHandOver::IsBound(cmm))
        SendStatus(window, fw::msg::kRunStatusText, kCmmPane,
                   CStringRC(cmm->IsConnected() ? cmm->GetSystemStatus() : notConnected));
    if (window && CDriverHandOver::IsBound(laser))
        SendStatus(window, fw::msg::kRunStatusText, kLaser1dPane, CStringRC(laser->GetSystemStatus()));
    if (!failed.empty())
        ShowError(failed);
    return true;
}

bool CDataCollection::DataCollAborted() {
    if (JoinAndTakeBack())
        TellRunKept();
    return true;
}

bool CDataCollection::DataCollFinished(bool notify) {
    if (!JoinAndTakeBack() || TellRunKept())
        return true;
    if (notify)
        ShowEndOfAxisNotice(EndOfAxisNoticeText());
    return true;
}

bool CDataCollection::TellRunKept() const {
    // An Abort that found a run with stored steps has undone that one; the runs before it stay
    // untold.
    const tagTHREADPARAMS& p = *m_pParams;
    if (!AbortRequested() || p.nRunKeptLast < 0)
        return false;
    fw::MessageBox(fw::Format(fw::LoadString(ids::kStrRunKeptAfterAbort).c_str(), p.nRunKeptLast + 1),
                   fw::MB_OK | fw::MB_ICONINFORMATION);
    return true;
}

std::string CDataCollection::RunNotKeptText(const std::string& fault, int run) {
    const std::string note = fw::Format(kRunNotKept, run + 1);
    std::string text = fault;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text.empty() ? note : text + "\n\n" + note;
}

std::chrono::seconds CDataCollection::ElapsedSinceStart() const {
    return SecondsBetween(m_timeStart, fw::Context().clock->Now());
}

tagCMMAXES CDataCollection::NextPos(const CAxisData& axis, tagCMMAXES position, int k, int n) {
    double upper = 0.0, lower = 0.0;
    axis.GetLimits(upper, lower);
    // The sum is formed in double precision from single-precision operands, as the controller
    // commands have always been computed.
    const double inc = float(axis.GetIncrement());
    const double off = float(axis.GetStartOffset());
    const double rem = float(axis.GetRemainderIncrement());
    const double lo = float(lower);
    const double hi = float(upper);
    const bool last = rem != 0.0 && k == n;
    double value;
    if (axis.GetADS() == ADS_NEGATIVE)
        value = last ? hi - off - (n - 1) * inc - rem : hi - off - k * inc;
    else
        value = last ? lo + off + (n - 1) * inc + rem : lo + off + k * inc;

    switch (axis.GetAOM()) {
    case AOM_X:
        position.x = float(value);
        break;
    case AOM_Y:
        position.y = float(value);
        break;
    case AOM_Z:
        position.z = float(value);
        break;
    default:
        break;
    }
    return position;
}

bool CDataCollection::WaitForCmmReady(CCMMCtrl* cmm, enCMMStatus* lastStatus,
                                      const fw::ManualResetEvent* abort) {
    if (!cmm) {
        if (lastStatus)
            *lastStatus = CMM_ERROR;
        return false;
    }
    fw::Clock& clock = *fw::Context().clock;
    const int64_t start = WholeSeconds(clock.Now());
    enCMMStatus status;
    do {
        status = cmm->GetStatus(0);
        clock.SleepMs(kReadyPollMs);
    } while (status == CMM_BUSY && WholeSeconds(clock.Now()) - start < kReadyTimeoutSeconds &&
             !(abort && abort->IsSet()));
    if (lastStatus)
        *lastStatus = status;
    return status == CMM_READY;
}

bool CDataCollection::MakeHysteresisMove(const CAxisData& axis, CCMMCtrl* cmm, enCMMStatus* lastStatus,
                                         const fw::ManualResetEvent* abort) {
    const float h = float(axis.GetHysteresisIncrement());
    const float signedH = axis.GetADS() == ADS_NEGATIVE ? -h : h;
    // What the controller reports from here on is about this move.
    if (cmm)
        cmm->MarkErrorsRead();
    enCMMStatus moved;
    switch (axis.GetAOM()) {
    case AOM_X:
        moved = cmm->MoveBy(signedH, 0.0f, 0.0f, 0.0f, 0);
        break;
    case AOM_Y:
        moved = cmm->MoveBy(0.0f, signedH, 0.0f, 0.0f, 0);
        break;
    case AOM_Z:
        // Z always goes up by the hysteresis travel, whatever the direction sense.
        moved = cmm->MoveBy(0.0f, 0.0f, h, 0.0f, 0);
        break;
    default:
        return false;
    }
    if (moved != CMM_READY && moved != CMM_BUSY) {
        if (lastStatus)
            *lastStatus = moved;
        return false;
    }
    if (!WaitForCmmReady(cmm, lastStatus, abort))
        return false;
    // A controller that answers a move only after taking it (Kavor) reports its refusal while the
    // run waits: it stands where it stood, ready, and the refusal is in the driver's error list.
    if (cmm->HasNewErrors()) {
        if (lastStatus)
            *lastStatus = CMM_ERROR;
        return false;
    }
    return true;
}

void CDataCollection::UpdateRunStatus(fw::MessageSink* window, int run, int runs, int k, int last, int steps,
                                      int minutes, enRunDir dir) {
    // A run measured beyond the required number is the last so far, never "Run 2 of 1".
    runs = std::max(runs, run);
    const int taken = dir == RUN_OUTWARD ? k : last - k;
    std::string text;
    if (dir == RUN_OUTWARD && minutes == 0)
        text = fw::Format(fw::LoadString(ids::kStrRunStatusOut).c_str(), run, runs, taken, steps);
    else
        text = fw::Format(
            fw::LoadString(dir == RUN_OUTWARD ? ids::kStrRunStatusOutEstimate : ids::kStrRunStatusIn).c_str(),
            run, runs, taken, steps, minutes);
    SendStatus(window, fw::msg::kRunStatusText, 0, CStringRC(text));
}

void CDataCollection::RawToParError(CStepData& step, enAxisOfMeasurement axis) {
    if (axis < AOM_X || axis > AOM_Z)
        return;
    const double position[3] = {step.GetNominalX(), step.GetNominalY(), step.GetNominalZ()};
    for (int c = SC_TX; c <= SC_TZ; ++c) {
        const double value = step.GetError(c);
        step.SetError(c, c == axis ? position[c] - value : value - position[c]);
    }
}

bool CDataCollection::CheckEstop(CCMMCtrl* cmm, std::string& notRead) {
    int inEStop = 0;
    // A state the CMM did not give would let a run move a machine that may stand in emergency stop.
    const auto read = [&] {
        inEStop = 0;
        cmm->MarkErrorsRead();
        if (CCmmSetupReads::ReadTwice([&] { return cmm->GetEStopState(inEStop); }))
            return true;
        notRead = CCmmSetupReads::WithCmmText(fw::LoadString(ids::kStrRunEStopNotRead), cmm);
        return false;
    };
    if (!read())
        return false;
    while (inEStop) {
        const int answer = fw::Context().prompt->Ask(kMachineStartQuestion, std::string(),
                                                     fw::MB_RETRYCANCEL | fw::MB_ICONEXCLAMATION, 0);
        if (answer != fw::IDRETRY || !read())
            return false;
    }
    return true;
}

bool CDataCollection::PrepareEstop(CCMMCtrl* cmm) {
    std::string notRead;
    if (CheckEstop(cmm, notRead))
        return true;
    if (!notRead.empty())
        ShowError(notRead);
    return false;
}

int CDataCollection::StepCount(const CAxisData& axis) {
    return axis.GetNoOfRunSteps();
}

void CDataCollection::SendStatus(fw::MessageSink* window, uint32_t message, int pane, const CStringRC& text) {
    // The id is one of the two status messages, both of which carry the text.
    static_assert(std::is_same_v<fw::msg::Payload<fw::msg::kRunStatusText>, CStringRC> &&
                  std::is_same_v<fw::msg::Payload<fw::msg::kRun1dStepStatusText>, CStringRC>);
    window->Send(message, pane, 0, text);
}

bool CDataCollection::MoveToTarget(fw::MessageSink* window, uint32_t statusMessage, CCMMCtrl* cmm,
                                   const tagCMMAXES& target, std::string& error,
                                   const fw::ManualResetEvent& abort) {
    SendStatus(window, statusMessage, 1, CStringRC(std::string(CRunTexts::kMoving)));
    cmm->MarkErrorsRead();
    const enCMMStatus moved = cmm->MoveTo(target, 0);
    SendStatus(window, statusMessage, 1, CStringRC(ids::kStrWaitingAfterMove));
    return Arrived(cmm, moved, error, abort);
}

bool CDataCollection::MoveAndWait(CCMMCtrl* cmm, const tagCMMAXES& target, std::string& error,
                                  const fw::ManualResetEvent& abort) {
    cmm->MarkErrorsRead();
    return Arrived(cmm, cmm->MoveTo(target, 0), error, abort);
}

bool CDataCollection::Arrived(CCMMCtrl* cmm, enCMMStatus moved, std::string& error,
                              const fw::ManualResetEvent& abort) {
    error.clear();
    // A move the CMM refused, or one it did not finish, must not be sampled as if it had arrived.
    if (moved != CMM_READY && moved != CMM_BUSY) {
        error = MoveFailureText(cmm, moved);
        return false;
    }
    enCMMStatus last = CMM_READY;
    if (!WaitForCmmReady(cmm, &last, &abort)) {
        // An Abort while the CMM moves ends the wait; the operator asked for it and is told nothing.
        if (!abort.IsSet())
            error = MoveFailureText(cmm, last);
        return false;
    }
    // A refusal the controller sends only after taking the command leaves it ready where it stood.
    if (cmm->HasNewErrors()) {
        error = MoveFailureText(cmm, CMM_ERROR);
        return false;
    }
    return true;
}

std::string CDataCollection::MoveFailureText(CCMMCtrl* cmm, enCMMStatus status) {
    if (status == CMM_BUSY)
        return kMoveTimedOut;
    // The controller did not refuse the move: the line to it is gone.
    if (CCmmFailureText::LinkLost(status))
        return CCmmFailureText::LinkLostText(cmm->GetLastError());
    std::string reason = cmm->GetLastError();
    if (reason.empty())
        reason = CCMMCtrl::StatusText(status);
    return kMoveFailed + reason;
}

std::string CDataCollection::PositionErrorText(CCMMCtrl* cmm, enCMMStatus status) {
    return CCmmFailureText::PositionRead(status, cmm->GetLastError());
}

bool CDataCollection::ReadSamplePosition(CCMMCtrl* cmm, tagCMMAXES& position) {
    const enCMMStatus read = cmm->GetPosition(position);
    if (read == CMM_READY)
        return true;
    fw::Context().prompt->Ask(PositionErrorText(cmm, read), fw::LoadString(ids::kStrCmmErrorCaption),
                              fw::MB_OK | fw::MB_ICONERROR, 0);
    return false;
}

std::optional<double> CDataCollection::AxisScaleDivisor(CCMMCtrl* cmm, enAxisOfMeasurement axis,
                                                        std::string& notRead) {
    auto* brenmoor = dynamic_cast<CProtocolBrenmoor*>(cmm);
    if (!brenmoor)
        return 1.0;
    int enabled = 1;
    brenmoor->MarkErrorsRead();
    // A step scaled by a guessed divisor would be stored as if the machine had stood there.
    if (!CCmmSetupReads::ReadTwice([&] { return brenmoor->GetVolComp(enabled); })) {
        notRead = CCmmSetupReads::WithCmmText(fw::LoadString(ids::kStrRunVolCompNotRead), cmm);
        return std::nullopt;
    }
    if (enabled)
        return 1.0;
    const double factor = brenmoor->GetLinearScaleFactor(axis);
    return factor != 0.0 ? factor : 1.0;
}

std::string CDataCollection::DurationText(std::chrono::seconds duration) {
    const long long s = duration.count() < 0 ? 0 : duration.count();
    return fw::Format("%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
}

const char* CDataCollection::AxisLetter(int aom) {
    static const char* const kNames[3] = {"X", "Y", "Z"};
    return aom >= 0 && aom < 3 ? kNames[aom] : "?";
}

std::chrono::seconds CDataCollection::SecondsBetween(std::chrono::system_clock::time_point from,
                                                     std::chrono::system_clock::time_point to) {
    return std::chrono::seconds(WholeSeconds(to) - WholeSeconds(from));
}

int CDataCollection::HighestCompleteRun(const CAxisData& axis, int kind) {
    const CRunStatus status = axis.GetRunStatus();
    for (int r = kMaxNoOfRuns - 1; r >= 0; --r)
        if (status.GetStatus(r, kind) == RUN_COMPLETE)
            return r;
    return -1;
}

std::optional<double> CDataCollection::ExpansionCoefficient(CCMMCtrl* cmm, const CAxisData& axis,
                                                            std::string& notRead) {
    int enabled = 0;
    cmm->MarkErrorsRead();
    // A state the CMM did not give would set the laser's expansion for a machine that may compensate.
    if (!CCmmSetupReads::ReadTwice([&] { return cmm->GetTempCompEnabled(enabled); })) {
        notRead = CCmmSetupReads::WithCmmText(fw::LoadString(ids::kStrRunTempCompNotRead), cmm);
        return std::nullopt;
    }
    if (enabled)
        return 0.0001;
    return axis.GetScaleExpCoeff();
}

bool CDataCollection::PrepareTempComp(CCMMCtrl* cmm, CAxisData& axis, const CCmmCalibrationTemplate& plan,
                                      int r0, const std::vector<int>& kinds, int singleAxis) {
    if (plan.GetTempCompModel() != 0) {
        // The parametric model is switched on only for a single-axis measurement.
        const int enable = plan.GetTempCompModel() == 2 && !singleAxis ? 0 : plan.GetTempCompEnabled();
        if (cmm->SetTempCompEnabled(enable) != CMM_READY) {
            ShowError(kTempCompFailed + cmm->GetLastError());
            return false;
        }
    }
    // The driver leaves a channel it cannot read as it was: that is the run's earlier reading,
    // never a made-up 0 degrees. The readings of one run are stored for all its kinds together.
    std::array<double, CAxisData::kNoOfTempSensors> temps{};
    if (!kinds.empty())
        for (unsigned sensor = 0; sensor < temps.size(); ++sensor)
            temps[sensor] = axis.GetTempReading(r0, kinds.front(), sensor);
    const std::array<double, CAxisData::kNoOfTempSensors> earlier = temps;
    const bool read = cmm->GetAllTemps(temps) == CMM_READY;
    // Whatever a driver hands over, a value that is no temperature is never stored as a reading.
    const std::string rejected = RejectImpossibleTemps(temps, earlier);
    if (!read || !rejected.empty())
        fw::MessageBox(kTempsIncomplete + cmm->GetLastError() + rejected, fw::MB_OK | fw::MB_ICONWARNING);
    for (int kind : kinds)
        axis.SetTempReadings(r0, kind, temps);
    return true;
}

std::string CDataCollection::RejectImpossibleTemps(std::array<double, 32>& temps,
                                                   const std::array<double, 32>& earlier) {
    std::string rejected;
    for (size_t i = 0; i < temps.size(); ++i) {
        if (std::isfinite(temps[i]) && temps[i] >= kAbsoluteZero)
            continue;
        rejected +=
            fw::FormatShown("The temperature of channel %zu (%g) is no temperature; the reading before it "
                            "is kept.\n",
                            i + 1, temps[i]);
        temps[i] = earlier[i];
    }
    return rejected;
}

tagCMMAXES CDataCollection::FillMissingAxes(tagCMMAXES percent) {
    if (percent.x < 0)
        percent.x = percent.y > 0 ? percent.y : percent.z;
    if (percent.y < 0)
        percent.y = percent.x > 0 ? percent.x : percent.z;
    if (percent.z < 0)
        percent.z = percent.x > 0 ? percent.x : percent.y;
    return percent;
}

bool CDataCollection::PrepareSpeeds(CCMMCtrl* cmm, const CCmmCalibrationTemplate& plan) {
    if (cmm->SetupPerMaxVel(FillMissingAxes(plan.GetPerMaxVel())) != CMM_READY) {
        ShowError(fw::LoadString(ids::kStrVelocitySetupError) + cmm->GetLastError());
        return false;
    }
    if (cmm->SetupPerMaxAccel(FillMissingAxes(plan.GetPerMaxAccel())) != CMM_READY) {
        ShowError(fw::LoadString(ids::kStrAccelSetupError) + cmm->GetLastError());
        return false;
    }
    return true;
}

void CDataCollection::PrepareParameters(CCMMCtrl* cmm, CCmmCalibrationTemplate& plan,
                                        const char* failureFormat) {
    for (const auto& [key, value] : plan.GetParMapCal()) {
        std::string current;
        bool ok = cmm->GetParameter(key, current) == CMM_READY;
        if (ok && current != value)
            ok = cmm->SetParameter(key, value) == CMM_READY;
        if (!ok) {
            ShowError(fw::Format(failureFormat, key.c_str(), value.c_str()));
            return;
        }
    }
}

void CDataCollection::ShowEndOfAxisNotice(const std::string& text) {
    CEndOfAxisNotice::Show(text);
}

void CDataCollection::ShowError(const std::string& text) {
    fw::MessageBox(text, fw::MB_OK | fw::MB_ICONERROR);
}
