#include "runs/RunWorker.h"

#include "framework/core/ManualResetEvent.h"
#include "framework/core/Messages.h"
#include "framework/core/StringRC.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"
#include "runs/DataCollection.h"
#include "runs/DriverHandOver.h"
#include "runs/RunGuard.h"
#include "runs/ThreadParams.h"

CRunWorker::CRunWorker(tagTHREADPARAMS& p, CCMMCtrl* cmm, CLaser1D* laser)
    : m_p(p), m_sink(*p.hNotify), m_axis(*p.pAxis), m_plan(*p.pTemplate), m_abort(*p.pAbortEvent), m_cmm(cmm),
      m_handedLaser(laser) {}

unsigned CRunWorker::Run() {
    bool finished = false;
    unsigned exit = 0;
    {
        CDriverHandOver handOver(m_cmm, m_handedLaser);
        exit = CRunGuard::Run(
            [&] {
                finished = Execute(handOver);
                return finished ? 0u : m_exit;
            },
            // An exception ends the run being made as any fault does; a complete run stays.
            [this](const std::string& message) { StopOnFault(m_p.nRunInProgress, message); });
        // The end message goes to the window only once every driver this thread borrowed is given
        // up again, however the run ended; it goes even when telling a failure fails too.
        if (const std::string failed = handOver.Release(); !failed.empty()) {
            try {
                CDataCollection::ShowError(failed);
            } catch (...) {
            }
        }
    }
    // A run that was only begun held nothing of its own: the end leaves the runs as the last
    // complete one left them.
    m_p.nRunKeptLast = !m_fault && !m_p.bRunHasSteps ? m_p.nRunCompleted : -1;
    m_sink.Post(finished ? FinishedMessage() : AbortedMessage());
    return exit;
}

fw::Message CRunWorker::AbortedMessage() const {
    return fw::Message{AbortedMessageId(), m_fault ? fw::msg::kRunEndedOnFault : 0, m_p.nRunKeptLast + 1, {}};
}

bool CRunWorker::Stop(const std::string& message, unsigned code) {
    if (!message.empty())
        CDataCollection::ShowError(message);
    m_exit = code;
    return false;
}

bool CRunWorker::StopAfterReset(int run, const std::string& message, unsigned code) {
    ResetRun(run);
    return Stop(message, code);
}

bool CRunWorker::StopOnFault(int run, const std::string& message) {
    // A partial run would stand in the way of every later collection on the axis (its steps match
    // no kind's run any more); the complete runs stay as they were.
    return EndOnFault(run, run < 0 ? message : CDataCollection::RunNotKeptText(message, run));
}

bool CRunWorker::StopOnRefusedStep(int run, const std::string& refusal) {
    return EndOnFault(run, refusal);
}

bool CRunWorker::EndOnFault(int run, const std::string& told) {
    TellStoppedOnFault();
    if (run >= 0)
        ResetRun(run);
    return Stop(told);
}

void CRunWorker::TellStoppedOnFault() {
    // The status bar tells a fault from the operator's Abort, already while the fault's box is open.
    if (m_fault)
        return;
    m_fault = true;
    CDataCollection::SendStatus(&m_sink, fw::msg::kRunStatusText, 0,
                                CStringRC(fw::LoadString(ids::kStrRunStoppedOnFault)));
    for (int pane : StepTextPanes())
        CDataCollection::SendStatus(&m_sink, fw::msg::kRunStatusText, pane, CStringRC(std::string()));
}

bool CRunWorker::MachineStarted(int run) {
    std::string notRead;
    if (CDataCollection::CheckEstop(m_cmm, notRead))
        return true;
    // Cancel in the machine-start question is the operator's own choice: nothing more is said.
    return notRead.empty() ? StopAfterReset(run, std::string()) : StopOnFault(run, notRead);
}

void CRunWorker::BeginRun(int run) {
    m_p.nRunInProgress = run;
    m_p.bRunHasSteps = 0;
}

void CRunWorker::StepStored() {
    m_p.bRunHasSteps = 1;
}

bool CRunWorker::CompleteRun(int run, const std::string& logLine, bool last) {
    m_p.nRunInProgress = -1;
    m_p.bRunHasSteps = 0;
    m_p.nRunCompleted = run;
    // The document's comments name the run only now that nothing can undo it.
    m_sink.Send(fw::msg::Make<fw::msg::kRunTimeStamp>(0, 0, logLine));
    if (m_abort.IsSet() && !last)
        return Stop(std::string(), 1);
    return true;
}
