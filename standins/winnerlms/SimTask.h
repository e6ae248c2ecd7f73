#pragma once

#include "instruments/api6d/SimTaskLMS.h"

class CSimulatedLaser;

// A task object of the stand-in: readings and the recording of the simulated laser.
class CSimTask final : public CSimTaskLMS {
public:
    explicit CSimTask(CSimulatedLaser& laser) : m_laser(laser) {}
    ~CSimTask() = default;

    bool MONgetData(int start, unsigned mask, double* record, int count, int& err) override;
    bool DRretrieveRecord(double* record, int count, int& err) override;
    int MONgetTaskStatus() override;
    bool DCsetup(int start, unsigned mask, int& err) override;
    bool EXsetNumberExec(unsigned records, int& err) override;
    bool EVsetTimerStore(unsigned periodMs, int& err) override;

private:
    CSimulatedLaser& m_laser;
};
