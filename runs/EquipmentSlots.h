#pragma once

#include "equipment/EquipmentMgr.h"
#include "runs/RunEquipment.h"

// The device slots of the program's equipment manager, as the drivers a run borrows: each is
// looked up in the manager when the run asks for it.
class CEquipmentSlots : public CRunEquipment {
public:
    explicit CEquipmentSlots(const CEquipmentMgr& manager) : m_manager(manager) {}

    CCMMCtrl* GetCMMCtrl() override { return m_manager.GetCMMCtrl(); }
    CLaser1D* GetLaser1D() override { return m_manager.GetLaser1D(); }
    CLaser6D* GetLaser6D() override { return m_manager.GetLaser6D(); }
    CLevelCtrl* GetLevelCtrl() override { return m_manager.GetLevelCtrl(); }

private:
    const CEquipmentMgr& m_manager;
};
