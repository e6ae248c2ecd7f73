#pragma once

class CCMMCtrl;
class CLaser1D;
class CLaser6D;
class CLevelCtrl;

// The drivers a data-collection run borrows: the device slots of the equipment manager. An empty
// slot (nullptr) means that no such device is configured. The run only uses the drivers; their
// owner creates, connects and deletes them.
class CRunEquipment {
public:
    virtual ~CRunEquipment() = default;
    virtual CCMMCtrl* GetCMMCtrl() = 0;
    virtual CLaser1D* GetLaser1D() = 0;
    virtual CLaser6D* GetLaser6D() = 0;
    virtual CLevelCtrl* GetLevelCtrl() = 0;
};
