#pragma once

#include <string>

class CCMMCtrl;
class CLaser1D;

// The hand-over of the drivers a run borrows that only the thread that connected them may call (a
// component client: the Ventrix CMM, the DX10 laser). The window thread gives them up before the
// worker starts (GiveUp); on the worker an object of this class connects them for that thread
// (Take), and its end gives them up again on every way out of the worker, so the window thread
// never finds them held by a worker that has ended; after the join the window thread connects them
// once more (TakeBack). Drivers that any thread may call are used by the worker as they are.
class CDriverHandOver {
public:
    // The run's CMM and, for a 1-D run, its 1-D laser; either may be null.
    CDriverHandOver(CCMMCtrl* cmm, CLaser1D* laser);
    // Gives up every bound driver that Take connected (or tried to), unless Release did.
    ~CDriverHandOver();
    CDriverHandOver(const CDriverHandOver&) = delete;
    CDriverHandOver& operator=(const CDriverHandOver&) = delete;

    // On the worker: connects the bound drivers for this thread, the laser first; empty on success,
    // else what to tell the operator.
    std::string Take();
    // On the worker, on its way out: gives up each bound driver that Take connected (or tried to),
    // each on its own, so that one that fails leaves none of the others held. Empty when all went,
    // else what to tell the operator (also written to the event log).
    std::string Release();

    // On the window thread, before the worker starts.
    static void GiveUp(CCMMCtrl* cmm, CLaser1D* laser);
    // On the window thread, after the join: connects the bound drivers again. What to tell the
    // operator for each that would not connect; empty when all are back.
    static std::string TakeBack(CCMMCtrl* cmm, CLaser1D* laser);

    static bool IsBound(CCMMCtrl* cmm);
    static bool IsBound(CLaser1D* laser);

    static constexpr const char* kLaserReconnect = "Laser failed to reconnect";
    static constexpr const char* kLaserInitialize = "Laser failed to Initialize";
    static constexpr const char* kCmmReconnect = "Cmm failed to reconnect ";
    static constexpr const char* kCmmNotBack =
        "The CMM could not be connected again after the data collection:\n\n%s\n\n"
        "It is not connected now: connect it again in Tools > Equipment Manager.";
    static constexpr const char* kLaserNotBack =
        "The 1-D laser could not be connected again after the data collection:\n\n%s\n\n"
        "It is not connected now: connect it again in Tools > Equipment Manager.";

private:
    CCMMCtrl* m_cmm;
    CLaser1D* m_laser;
    bool m_taken = false;
};
