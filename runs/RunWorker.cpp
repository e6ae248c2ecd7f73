#include "runs/RunWorker.h"

#include "framework/core/ManualResetEvent.h"
#include "framework/core/Messages.h"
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
    m_sink.Post(EndMessage(finished, m_fault));
    return exit;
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
    // The status bar tells a fault from the operator's Abort.
    m_fault = true;
    // A partial run would stand in the way of every later collection on the axis (its steps match
    // no kind's run any more); the complete runs stay as they were.
    if (run < 0)
        return Stop(message);
    return StopAfterReset(run, CDataCollection::RunNotKeptText(message, run));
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
}

bool CRunWorker::CompleteRun(int run, const std::string& logLine, bool last) {
    m_p.nRunInProgress = -1;
    m_p.nRunCompleted = run;
    // The document's comments name the run only now that nothing can undo it.
    m_sink.Send(fw::msg::Make<fw::msg::kRunTimeStamp>(0, 0, logLine));
    if (m_abort.IsSet() && !last)
        return Stop(std::string(), 1);
    return true;
}
