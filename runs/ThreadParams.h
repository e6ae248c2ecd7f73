#pragma once

#include <string>

class CAxisData;
class CCmmCalibrationTemplate;
class CRunEquipment;

namespace fw {
class ManualResetEvent;
class MessageSink;
} // namespace fw

// The only argument of a run's worker thread, filled by CollectAxisData and owned by the run object.
struct tagTHREADPARAMS {
    fw::MessageSink* hNotify = nullptr; // receives every run message (the main frame)
    unsigned nDataBits = 0;             // data-kind bits of the run
    CRunEquipment* pEquipMgr = nullptr; // where the CMM, laser and level drivers come from
    CAxisData* pAxis = nullptr;         // the caller's working copy; the worker writes the steps into it
    CCmmCalibrationTemplate* pTemplate = nullptr;
    fw::ManualResetEvent* pAbortEvent = nullptr;
    std::string strLabel; // the CMM serial number of the calibration: names the 6-D log folder and files
    int bSingleAxis = 0;  // 1 when started from the single-axis measurement dialog
    int bCreateHighSpeedLog = 0; // the setting, as read when the run object was made
    // Kept by the worker for the window thread's end of the collection: which run a fault or an
    // Abort still undoes, and which one is kept whatever comes after its last step was stored.
    int nRunInProgress = -1; // the run being made; -1 before the first and once it is complete
    int bRunHasSteps = 0;    // the run being made has stored a step
    int nRunCompleted = -1;  // the last run of this collection whose every step was stored
    // Set as the worker ends: nRunCompleted when the end undid no stored step and was no fault's (a
    // run that was only begun held nothing), else -1. The run the operator reads was kept.
    int nRunKeptLast = -1;
    int bPlanRaised = 0;     // 6-D: the collection raised the required number of runs
};
