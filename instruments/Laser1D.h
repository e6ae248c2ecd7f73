#pragma once

#include "instruments/Laser.h"

class CCmmPositionSource;

namespace fw {
class ManualResetEvent;
}

// A laser that measures one error kind at a time (linear, angular or straightness): what a 1-D
// calibration run, the 1-D alignment wizard and the 1-D monitor use.
class CLaser1D : public CLaser {
public:
    // How many settling waits a 1-D run allows.
    virtual int MaxNoWaits();
    // Refresh interval of the 1-D laser monitor, ms.
    virtual int ElapseTimerIdle();
    // 1 when a data-collection worker thread may use the driver as it is; 0 when the driver must
    // be connected inside the worker.
    virtual int ThreadSafe();
    virtual int SupportsManualHumidity();
    // One step of a 1-D run: the CMM position and laser value averaged over samples readings,
    // taken again (up to 6 passes) while the laser values of a pass spread more than tolerance.
    // 1 on success; on any failure the operator is told and the result is 0, on which the run
    // aborts. abort, when given, is tested before every reading: once set, the result is 0 at once
    // and nothing is told.
    virtual int Capture1Ddata(unsigned dataBits, CCmmPositionSource* cmm, double tolerance, int samples,
                              double& x, double& y, double& z, double& value,
                              const fw::ManualResetEvent* abort = nullptr);

protected:
    // The step capture with at most maxPasses passes (a pass is taken again while its laser values
    // spread more than tolerance); the averages of the last pass. 1, or 0 after the operator was
    // told of a failure.
    int CaptureAveraged(CCmmPositionSource* cmm, double tolerance, int samples, int maxPasses, double& x,
                        double& y, double& z, double& value, const fw::ManualResetEvent* abort);

private:
    // One pass: sums of x, y, z and the laser value over samples readings, and the spread of the
    // laser values. false after the operator was told of a failure.
    bool CapturePass(CCmmPositionSource* cmm, int samples, double sums[4], double& spread,
                     const fw::ManualResetEvent* abort);
};
