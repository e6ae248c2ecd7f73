#pragma once

#include "devices/CMMTypes.h"
#include "document/RecordTypes.h"
#include "framework/core/ManualResetEvent.h"
#include "runs/ThreadParams.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CAxisData;
class CCMMCtrl;
class CCmmCalibrationTemplate;
class CDriverHandOver;
class CEquipmentMgr;
class CLaser1D;
class COrvaneDoc;
class CRunEquipment;
class CStepData;
class CStringRC;

namespace fw {
class ManualResetEvent;
class MessageSink;
struct Message;
} // namespace fw

// One data collection, owned by a wizard data page or the single-axis measurement dialog: it
// starts the worker thread that measures one axis run by run, lets the operator abort it, and
// joins the worker when its finish or abort message has arrived. The 1-D and 6-D runs derive from
// it; the static operations are the steps both kinds of worker share.
class CDataCollection {
public:
    // Without equipment the worker finds no drivers and stops at once.
    CDataCollection();
    // The drivers of the manager's slots.
    explicit CDataCollection(CEquipmentMgr* manager);
    // Drivers handed over by whoever holds them.
    explicit CDataCollection(CRunEquipment* equipment);
    virtual ~CDataCollection();
    CDataCollection(const CDataCollection&) = delete;
    CDataCollection& operator=(const CDataCollection&) = delete;

    // Starts a collection on the caller's working axis. While one runs, the request stops that one
    // instead (and gives true). False, with the object left idle, without an axis, a template or a
    // window to tell, and after telling the operator when the axis has no step to measure.
    virtual bool CollectAxisData(fw::MessageSink* notify, CAxisData* axis, CCmmCalibrationTemplate* plan,
                                 unsigned dataBits, std::string label, int singleAxis) = 0;
    // On the abort message: joins the worker and takes the borrowed drivers back; a driver that
    // will not connect again is told to the operator and shown as not connected. When the
    // operator's Abort came after the last step of a run was stored, before any step of the next,
    // the operator reads that the run was kept (kStrRunKeptAfterAbort). Always true.
    virtual bool DataCollAborted();
    // On the finish message: as DataCollAborted, then with notify the end-of-axis notice, unless
    // the operator's Abort came after the last step was stored: then the operator reads that the
    // run was kept instead. True: every run of the collection is complete and kept, whatever came
    // after its last step.
    virtual bool DataCollFinished(bool notify);
    // Asks a running collection to stop at its next test; always true.
    virtual bool Abort();
    // After the join: whether the operator's Abort was asked for during the collection.
    bool AbortRequested() const { return m_evAbort.IsSet(); }

    // Told after a fault ended run %i (1-based): the run is cleaned up as an aborted one.
    static constexpr const char* kRunNotKept =
        "Run %i was stopped and not kept; the complete runs of this axis stay as they were.";

    bool IsRunning() const { return m_bRunning != 0; }
    // A run's log line (kRunTimeStamp) reaches every window that takes the frame's run messages;
    // only the owner of the running collection appends it to the document's comments. True when
    // this one did.
    bool AppendLogLine(COrvaneDoc& doc, const fw::Message& message) const;
    // The "CreateHighSpeedLog" setting as read when this object was made.
    int CreatesHighSpeedLog() const { return m_bCreateHighSpeedLog; }

    // The target of step k of n: only the coordinate of the axis of measurement changes.
    static tagCMMAXES NextPos(const CAxisData& axis, tagCMMAXES position, int k, int n);
    // Polls the CMM every 100 ms while it is busy, for at most 30 s and until abort, when given, is
    // set; true only when it is ready. lastStatus, when given, receives the last status read.
    static bool WaitForCmmReady(CCMMCtrl* cmm, enCMMStatus* lastStatus = nullptr,
                                const fw::ManualResetEvent* abort = nullptr);
    // The move by the hysteresis travel between the out-run and the in-run; true when the CMM
    // took it, reported no error on the way and is ready again.
    static bool MakeHysteresisMove(const CAxisData& axis, CCMMCtrl* cmm, enCMMStatus* lastStatus = nullptr,
                                   const fw::ManualResetEvent* abort = nullptr);
    // Sends the run-status line (pane 0) before step k (0 .. last) of a run. The in-run measures
    // from step last down to 0; its line counts the steps it has taken, up from 0 like the out-run's.
    static void UpdateRunStatus(fw::MessageSink* window, int run, int runs, int k, int last, int steps,
                                int minutes, enRunDir dir);
    // Turns the raw laser translations into errors against the CMM position of the step.
    static void RawToParError(CStepData& step, enAxisOfMeasurement axis);
    // While the CMM is in emergency stop, asks the operator to put it in machine start; false when
    // the operator cancels, and false with the operator's text in notRead when the CMM does not give
    // its state (each read is tried twice).
    static bool CheckEstop(CCMMCtrl* cmm, std::string& notRead);
    // "%H:%M:%S" of a duration; a negative one as "00:00:00".
    static std::string DurationText(std::chrono::seconds duration);
    // "X", "Y" or "Z" for an axis of measurement, "?" for none.
    static const char* AxisLetter(int aom);

protected:
    // What both kinds of run tell the operator.
    static constexpr const char* kNoCmm = "No CMM is configured.\nData collection will be aborted.";
    static constexpr const char* kHysteresisMove = "Making Hysteresis move...";
    // The status panes of the drivers a run hands over.
    static constexpr int kCmmPane = 1;
    static constexpr int kLaser6dPane = 2;
    static constexpr int kLaser1dPane = 3;

    using WorkerProc = unsigned (*)(tagTHREADPARAMS*);

    // The shared start of CollectAxisData; the worker runs proc on the parameter block.
    bool Start(fw::MessageSink* notify, CAxisData* axis, CCmmCalibrationTemplate* plan, unsigned dataBits,
               std::string label, int singleAxis, WorkerProc proc);
    // The 1-D laser a run hands over with the CMM when it is bound to one thread: a 1-D run's.
    virtual CLaser1D* HandedOverLaser() const { return nullptr; }
    // What the end-of-axis notice says of this kind of run.
    virtual std::string EndOfAxisNoticeText() const { return {}; }
    // Waits for the worker to end and returns the object to idle.
    // Whether a collection had been started.
    bool Join();
    // Join, and the drivers the worker was handed taken back when a collection had been started
    // (CDriverHandOver); whether it had. The panes of those drivers show their state at once.
    bool JoinAndTakeBack();
    std::chrono::seconds ElapsedSinceStart() const;
    CRunEquipment* Equipment() const { return m_pEquipment; }

    // --- steps the workers share ---

    // What the operator reads when a fault ended run r (0-based): the fault's text, then that the
    // run was not kept.
    static std::string RunNotKeptText(const std::string& fault, int run);

    // The last step index of a run: each direction takes steps 0..n.
    static int StepCount(const CAxisData& axis);
    static void SendStatus(fw::MessageSink* window, uint32_t message, int pane, const CStringRC& text);
    // Moves to a target and waits for the CMM; false with the text to show when the CMM refused
    // the move, reported an error (also one it reports only after taking the command) or did not
    // finish it, and with no text when abort was set.
    static bool MoveAndWait(CCMMCtrl* cmm, const tagCMMAXES& target, std::string& error,
                            const fw::ManualResetEvent& abort);
    // MoveAndWait for a step, telling the status pane.
    static bool MoveToTarget(fw::MessageSink* window, uint32_t statusMessage, CCMMCtrl* cmm,
                             const tagCMMAXES& target, std::string& error, const fw::ManualResetEvent& abort);
    // What to tell the operator when a move ended with this status.
    static std::string MoveFailureText(CCMMCtrl* cmm, enCMMStatus status);
    // String 63006 with the CMM's error list, for a read that failed with the status; a lost line
    // says so and how to connect the CMM again.
    static std::string PositionErrorText(CCMMCtrl* cmm, enCMMStatus status = CMM_ERROR);
    // Reads the position for a sample; on failure tells the operator in the "CMM Error" box.
    static bool ReadSamplePosition(CCMMCtrl* cmm, tagCMMAXES& position);
    // What the coordinate along the axis is divided by: the Brenmoor controller's linear scale
    // factor while its volumetric compensation is off, else 1; none, with the operator's text in
    // notRead, when the controller does not give whether it compensates (the read is tried twice).
    static std::optional<double> AxisScaleDivisor(CCMMCtrl* cmm, enAxisOfMeasurement axis,
                                                  std::string& notRead);
    static std::chrono::seconds SecondsBetween(std::chrono::system_clock::time_point from,
                                               std::chrono::system_clock::time_point to);
    // The highest of runs 0..7 whose status for the kind is complete; -1 when none is.
    static int HighestCompleteRun(const CAxisData& axis, int kind);
    // The expansion coefficient for the laser: the axis's, or 0.0001 when the CMM compensates its
    // own temperature; none, with the operator's text in notRead, when the CMM does not say whether
    // it does (the read is tried twice).
    static std::optional<double> ExpansionCoefficient(CCMMCtrl* cmm, const CAxisData& axis,
                                                      std::string& notRead);
    // CheckEstop before a run: a state the CMM did not give is told in its own box.
    static bool PrepareEstop(CCMMCtrl* cmm);
    // The preparation both runs share: temperature compensation (the readings stored for run r0
    // under the given kinds), speeds and accelerations, the advanced controller parameters.
    static bool PrepareTempComp(CCMMCtrl* cmm, CAxisData& axis, const CCmmCalibrationTemplate& plan, int r0,
                                const std::vector<int>& kinds, int singleAxis);
    // Speed or acceleration percentages with an axis the template does not measure (-1) taking
    // the percentage of another one, so a controller that sets one value for all axes never
    // receives -1.
    static tagCMMAXES FillMissingAxes(tagCMMAXES percent);
    // Puts back the earlier reading of every channel whose value is no temperature (not a finite
    // number, or below absolute zero); the operator's text naming them, empty when all were sound.
    static std::string RejectImpossibleTemps(std::array<double, 32>& temps,
                                             const std::array<double, 32>& earlier);
    // The template's speeds and accelerations, the axes it does not measure filled as above (a 1-D
    // and a 6-D run alike: no controller takes -1 for an axis).
    static bool PrepareSpeeds(CCMMCtrl* cmm, const CCmmCalibrationTemplate& plan);
    static void PrepareParameters(CCMMCtrl* cmm, CCmmCalibrationTemplate& plan, const char* failureFormat);
    // The end-of-axis notice: to the notification destination, or to the desktop when none is set,
    // and in one box once the sending has ended (CEndOfAxisNotice).
    static void ShowEndOfAxisNotice(const std::string& text);
    static void ShowError(const std::string& text);

private:
    // The workers' shared part uses the steps above.
    friend class CRunWorker;

    // After the join: tells the operator that the run the worker completed last was kept, when
    // the Abort came after its last step was stored and undid no step of another; whether it did.
    bool TellRunKept() const;
    // After a move command with this result: waits for the CMM; false with the text to show.
    static bool Arrived(CCMMCtrl* cmm, enCMMStatus moved, std::string& error,
                        const fw::ManualResetEvent& abort);

    std::unique_ptr<CRunEquipment> m_pSlots; // the manager's slots, when made with the manager
    CRunEquipment* m_pEquipment = nullptr;
    std::atomic<int> m_bRunning{0};
    fw::ManualResetEvent m_evAbort;
    std::thread m_hThread;
    std::unique_ptr<tagTHREADPARAMS> m_pParams;
    std::chrono::system_clock::time_point m_timeStart{};
    int m_bCreateHighSpeedLog = 0;
};
