#include "screens/EquipmentScreens.h"

#include "equipment/EquipmentMgr.h"
#include "equipment/ui/DlgEquipment.h"
#include "equipment/ui/DlgPortDevice.h"
#include "equipment/ui/DlgSelectLaser.h"
#include "framework/core/AppContext.h"
#include "instruments/Laser1D.h"
#include "instruments/Laser6D.h"
#include "screens/StandinLaser.h"

#include <memory>

namespace {

// Both lasers alive, as the program asks for the choice only then: the 6-D laser on its stand-in,
// the offline 1-D laser when no other is connected. What it connected goes again with it, so the
// later pictures see the devices as they were.
class BothLasers {
public:
    explicit BothLasers(CEquipmentMgr& equipment)
        : m_equipment(equipment), m_had6D(equipment.GetLaser6D() && equipment.GetLaser6D()->IsInitialized()),
          m_had1D(equipment.GetLaser1D() != nullptr), m_hadCmm(equipment.GetCMMCtrl() != nullptr) {
        if (!m_had1D)
            equipment.InitializeEquipment(EQUIP_OFFLINE_LASER, 1);
        m_laser6D = std::make_unique<StandinLaser>();
    }
    ~BothLasers() {
        m_laser6D.reset();
        if (!m_had6D)
            m_equipment.Disconnect(EQUIP_API6D_RS232);
        if (!m_had1D)
            m_equipment.Disconnect(EQUIP_OFFLINE_LASER);
        if (!m_hadCmm)
            m_equipment.Disconnect(EQUIP_OFFLINE_CMM);
    }
    BothLasers(const BothLasers&) = delete;
    BothLasers& operator=(const BothLasers&) = delete;

private:
    CEquipmentMgr& m_equipment;
    bool m_had6D;
    bool m_had1D;
    bool m_hadCmm;
    std::unique_ptr<StandinLaser> m_laser6D;
};

// The lasers come first: the dialog names them as it is made.
class SelectLaserShot : private BothLasers, public CDlgSelectLaser {
public:
    explicit SelectLaserShot(CEquipmentMgr& equipment) : BothLasers(equipment), CDlgSelectLaser(equipment) {}
};

} // namespace

ScreenCatalog EquipmentScreens() {
    return {
        {"CDlgEquipment",
         []() -> QWidget* {
             CEquipmentMgr* mgr = fw::Context().equipment;
             if (!mgr)
                 return nullptr;
             auto* dialog = new CDlgEquipment(*mgr, nullptr, true);
             dialog->SelectType(EQUIP_HP_RS232);
             return dialog;
         }},
        {"CDlgSelectLaser",
         []() -> QWidget* {
             CEquipmentMgr* mgr = fw::Context().equipment;
             return mgr ? new SelectLaserShot(*mgr) : nullptr;
         }},
        {"CDlgPortDevice", []() -> QWidget* { return new CDlgPortDevice(3); }},
    };
}
