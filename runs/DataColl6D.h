#pragma once

#include "runs/DataCollection.h"

#include <string>
#include <vector>

class CLaser6D;

// The run of the 6-D wizard page: measures all six error kinds of one axis at once with the 6-D
// laser, each step settled from single readings or taken from the laser's high-speed recording,
// for each run still to make; optional high-speed logs keep the raw samples.
class CDataColl6D : public CDataCollection {
public:
    CDataColl6D() = default;
    explicit CDataColl6D(CEquipmentMgr* manager) : CDataCollection(manager) {}
    explicit CDataColl6D(CRunEquipment* equipment) : CDataCollection(equipment) {}
    ~CDataColl6D() override = default;

    // The data bits are those of the page; what is measured follows the axis's roll method.
    bool CollectAxisData(fw::MessageSink* notify, CAxisData* axis, CCmmCalibrationTemplate* plan,
                         unsigned dataBits, std::string label, int singleAxis) override;

    // The worker thread; its result is the exit code (0 finished, 1 stopped on the abort event,
    // 2 any other error).
    static unsigned CoreCollectAxisData6D(tagTHREADPARAMS* params);
    // Finds the first run to make (r0), plans one more run when every planned one is complete,
    // sets up the laser and the CMM; false (with the plan as it was) when the run may not start.
    static bool PrepareDataCollection(CCMMCtrl* cmm, CLaser6D* laser, CAxisData* axis,
                                      CCmmCalibrationTemplate* plan, int& r0, int singleAxis);
    // The stabilising sampler: single readings averaged into samples until every measured kind
    // is stable over the last samples. 0 measured, 1 abort requested, 2 error (the operator has
    // been told).
    static int GetStepDataProc1(fw::MessageSink* window, CCMMCtrl* cmm, CLaser6D* laser,
                                const CAxisData& axis, const fw::ManualResetEvent& abort, CStepData& step);
    // The high-speed sampler: one recording of the laser, averaged with outlier rejection, with
    // the mean CMM position polled meanwhile. Results as GetStepDataProc1.
    static int GetStepDataProc2(fw::MessageSink* window, CCMMCtrl* cmm, CLaser6D* laser,
                                const CAxisData& axis, const CCmmCalibrationTemplate& plan,
                                const fw::ManualResetEvent& abort, CStepData& step, unsigned dwellMs,
                                const std::string& logFileName);
    // Per kind the mean of the samples within three standard deviations of their mean (all of
    // them when none lies strictly inside); each sample goes to the "_API.log" when a log is kept.
    static CStepData Average(const std::vector<CStepData>& samples, const std::string& logFileName);
    // Cleans up an interrupted run r; the planned number of runs goes back down when this
    // collection raised it.
    static void ResetAxisData(CAxisData& axis, int run, bool raisedRequiredRuns);
    // Roll of the auxiliary roll line, taken from the straightness reading across it.
    static void CopyStraightnessToRoll(CStepData& step, enAxisOfMeasurement axis,
                                       enAxisOfAlignment alignment);

protected:
    std::string EndOfAxisNoticeText() const override;

private:
    struct MeasurePlan;
    class Worker;
};
