#pragma once

#include "runs/DataCollection.h"

class CLaser1D;
class CLevelCtrl;

// The run of the 1-D wizard page and the single-axis measurement dialog: measures one error kind
// of one axis with the 1-D laser (or roll with the electronic level), step by step, out and back,
// for each run still to make.
class CDataColl1D : public CDataCollection {
public:
    CDataColl1D() = default;
    explicit CDataColl1D(CEquipmentMgr* manager) : CDataCollection(manager) {}
    explicit CDataColl1D(CRunEquipment* equipment) : CDataCollection(equipment) {}
    ~CDataColl1D() override = default;

    // dataBits carries exactly one data-kind bit.
    bool CollectAxisData(fw::MessageSink* notify, CAxisData* axis, CCmmCalibrationTemplate* plan,
                         unsigned dataBits, std::string label, int singleAxis) override;

    // The worker thread; its result is the exit code (0 finished, 1 stopped on the abort event or
    // a failed weather capture, 2 any other error).
    static unsigned CoreCollectAxisData1D(tagTHREADPARAMS* params);
    // Finds the first run to make (r0), sets up the CMM for the run; false when the run may not
    // start (the operator has been told why, or cancelled the machine-start question).
    static bool PrepareDataCollection(CCMMCtrl* cmm, CAxisData* axis, CCmmCalibrationTemplate* plan, int& r0,
                                      int kind, bool& allRunsDone, int singleAxis);
    // Settles the CMM and samples the instrument for step k; 0 measured, 1 abort requested,
    // 2 error (the operator has been told).
    static int GetStepDataProc1(fw::MessageSink* window, unsigned dataBits, CCMMCtrl* cmm, CLaser1D* laser,
                                CLevelCtrl* level, const CAxisData& axis, const fw::ManualResetEvent& abort,
                                CStepData& step, int k, enRunDir dir);
    // Cleans up an interrupted run r: clears only this kind where the run's positions were there
    // before, else removes the run.
    static void ResetAxisData(CAxisData& axis, int run, unsigned dataBits);

protected:
    // The 1-D laser bound to one thread (the DX10) is handed over with the CMM.
    CLaser1D* HandedOverLaser() const override;
    std::string EndOfAxisNoticeText() const override;

private:
    class Worker;
};
