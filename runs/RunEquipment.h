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
    // What the operator reads when a measurement needs the level and none is connected.
    static constexpr const char* kNoLevelConnected =
        "This measurement requires the use of a LEVEL\nCurrently there is no Level "
        "connected\nGo to the Equipment Manager and connect the Level";

    virtual ~CRunEquipment() = default;
    virtual CCMMCtrl* GetCMMCtrl() = 0;
    virtual CLaser1D* GetLaser1D() = 0;
    virtual CLaser6D* GetLaser6D() = 0;
    virtual CLevelCtrl* GetLevelCtrl() = 0;
};
