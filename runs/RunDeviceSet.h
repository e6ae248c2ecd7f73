#pragma once

#include "runs/RunEquipment.h"

// A fixed set of drivers for a run, for callers that hold the drivers themselves (the offline
// devices of a demonstration, a benchmark, a test).
class CRunDeviceSet : public CRunEquipment {
public:
    CRunDeviceSet() = default;
    CRunDeviceSet(CCMMCtrl* cmm, CLaser1D* laser1D, CLaser6D* laser6D, CLevelCtrl* level)
        : m_cmm(cmm), m_laser1D(laser1D), m_laser6D(laser6D), m_level(level) {}

    CCMMCtrl* GetCMMCtrl() override { return m_cmm; }
    CLaser1D* GetLaser1D() override { return m_laser1D; }
    CLaser6D* GetLaser6D() override { return m_laser6D; }
    CLevelCtrl* GetLevelCtrl() override { return m_level; }

private:
    CCMMCtrl* m_cmm = nullptr;
    CLaser1D* m_laser1D = nullptr;
    CLaser6D* m_laser6D = nullptr;
    CLevelCtrl* m_level = nullptr;
};
