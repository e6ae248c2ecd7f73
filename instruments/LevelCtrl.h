#pragma once

#include "devices/DeviceLogs.h"
#include "instruments/Instrument.h"

#include <string>

class CCmmPositionSource;

namespace fw {
class MessageSink;
}

// An electronic level: measures roll for the runs that take it from a level. Like a CMM driver it
// keeps an error list, which the equipment manager reads, and a communication log; its failure
// texts go to both the error cause and the error list. Its Initialize gives 0 on success.
class CLevelCtrl : public CInstrument, public CDeviceLogs {
public:
    // Takes the current reading as the new zero; 1 on success.
    virtual int Reset() = 0;
    // The window that receives jog-box keys sent on the level's serial line.
    virtual void regWndNotify(fw::MessageSink* window) = 0;
    // Refresh interval of the monitor, ms.
    virtual int ElapseTimerIdle();
    // 0 ready; any other value not ready.
    virtual int GetStatus(int flags) = 0;
    virtual std::string GetSystemInfo();
    // One reading (radians); 1 on success.
    virtual int GetValueIFM(double& value) = 0;
    // 1 when the operator types the values in.
    virtual int ManualDataEntry();
    virtual int SetDirSense(enDirSense sense) = 0;
    virtual int GetDirSense(enDirSense& sense) = 0;
    // One step of a run: a window of samples readings, moved on by one reading (at most 20 more)
    // while it spreads more than tolerance; its mean is the value, with the CMM position read
    // once afterwards. 1 on success; on a failure the operator is told and the result is 0.
    // abort, when given, is tested before every reading: once set, the result is 0 and nothing is told.
    virtual int Capture1Ddata(unsigned dataBits, CCmmPositionSource* cmm, double tolerance, int samples,
                              double& x, double& y, double& z, double& value,
                              const fw::ManualResetEvent* abort = nullptr);

protected:
    // A failure: the text becomes the error cause and joins the error list.
    void ReportError(const std::string& text);
};
