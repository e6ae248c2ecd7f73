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
    // Kept by the worker so that an Abort that comes after its last test can still undo its run.
    int nRunInProgress = -1; // the run being made; -1 before the first
    int bPlanRaised = 0;     // 6-D: the collection raised the required number of runs
};
