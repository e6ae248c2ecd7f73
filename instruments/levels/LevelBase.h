#pragma once

#include "instruments/LevelCtrl.h"

#include <string>

// What every level driver keeps beside its way of reading: the units, the direction sense that
// multiplies each reading, and its always-ready status.
class CLevelBase : public CLevelCtrl {
public:
    int SetUnits(enUnits units) override;
    int GetUnits(enUnits& units) override;
    int GetStatus(int flags) override;
    int SetDirSense(enDirSense sense) override;
    int GetDirSense(enDirSense& sense) override;

    // What the levels' Disconnect gives.
    static constexpr int kDisconnected = 9;

protected:
    CLevelBase(const char* name, const char* description, const char* driverInfo, const char* hwInterface);

    enUnits Units() const { return m_units; }
    // +1 or -1.
    int Sense() const { return m_sense; }

private:
    enUnits m_units = UNITS_METRIC;
    int m_sense = 1;
};
