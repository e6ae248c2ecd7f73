#pragma once

#include "framework/core/MessageSink.h"

#include <cstdint>
#include <string>
#include <vector>

class CAxisData;
class CCMMCtrl;
class CCmmCalibrationTemplate;
class CDriverHandOver;
class CLaser1D;
struct tagTHREADPARAMS;

namespace fw {
class ManualResetEvent;
} // namespace fw

// What the 1-D and the 6-D worker share: how a collection stops, which run a fault or the
// operator's Abort still undoes (the run being made, never one whose every step was stored), and
// the end message, posted once the borrowed drivers are given up again.
class CRunWorker {
public:
    virtual ~CRunWorker() = default;
    CRunWorker(const CRunWorker&) = delete;
    CRunWorker& operator=(const CRunWorker&) = delete;

    // The whole collection on the worker thread, then its end message: finished when Execute
    // gave true, else aborted. The thread's exit code.
    unsigned Run();

protected:
    // cmm and laser are the drivers the run may have to take over for this thread.
    CRunWorker(tagTHREADPARAMS& p, CCMMCtrl* cmm, CLaser1D* laser);

    // The collection; false once it has stopped (through one of the Stop functions).
    virtual bool Execute(CDriverHandOver& handOver) = 0;
    // Cleans up the interrupted run r as this kind of run does.
    virtual void ResetRun(int run) = 0;
    // The message that ends a collection that finished, with the working axis.
    virtual fw::Message FinishedMessage() const = 0;
    // The id of this kind of run's abort message.
    virtual uint32_t AbortedMessageId() const = 0;
    // The device panes this kind of run writes its step texts into.
    virtual std::vector<int> StepTextPanes() const = 0;

    // Shows the message (if any) and ends the collection as aborted; always false.
    bool Stop(const std::string& message, unsigned code = 2);
    // As Stop, run r cleaned up first.
    bool StopAfterReset(int run, const std::string& message, unsigned code = 2);
    // A fault (of the machine, the line, the instrument) in run r: the run is cleaned up and the
    // operator reads the fault (when it has not been shown already) and that the run was not kept.
    bool StopOnFault(int run, const std::string& message);
    // A step of run r whose reading no machine can give: the run ends as on a fault, and the
    // operator reads the refusal, which says itself that the run was not kept.
    bool StopOnRefusedStep(int run, const std::string& refusal);

    // Before a step of run r: whether the CMM is in machine start. Otherwise the collection has
    // stopped: silently when the operator cancelled the machine-start question, as a fault when the
    // CMM did not give its state.
    bool MachineStarted(int run);
    // Run r starts: until it is complete a fault or an Abort undoes it.
    void BeginRun(int run);
    // A step of the run being made is stored: an end before the run is complete now undoes
    // measured data.
    void StepStored();
    // Every step of run r is stored: the run is kept whatever comes after, and its log line goes
    // out. False (the collection stopped, nothing undone) when the operator's Abort has come and
    // another run would follow.
    bool CompleteRun(int run, const std::string& logLine, bool last);

    tagTHREADPARAMS& m_p;
    fw::MessageSink& m_sink;
    CAxisData& m_axis;
    CCmmCalibrationTemplate& m_plan;
    const fw::ManualResetEvent& m_abort;
    CCMMCtrl* m_cmm = nullptr;

private:
    // Marks the end as a fault's, cleans run r up (when there is one) and shows what is told.
    bool EndOnFault(int run, const std::string& told);
    // A fault has ended the run: the status bar says so, and the step's texts leave the device
    // panes, before the operator reads about it in a box. Once a collection.
    void TellStoppedOnFault();
    // The end message of a collection that did not finish: a fault's, or, when the end undid no
    // measured step, naming the run kept last.
    fw::Message AbortedMessage() const;

    CLaser1D* m_handedLaser = nullptr;
    unsigned m_exit = 0;
    bool m_fault = false;
};
