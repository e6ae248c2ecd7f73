#include "screens/EquipmentScreens.h"

#include "equipment/EquipmentMgr.h"
#include "equipment/ui/DlgEquipment.h"
#include "equipment/ui/DlgPortDevice.h"
#include "equipment/ui/DlgSelectLaser.h"
#include "framework/core/AppContext.h"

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
             return mgr ? new CDlgSelectLaser(*mgr) : nullptr;
         }},
        {"CDlgPortDevice", []() -> QWidget* { return new CDlgPortDevice(3); }},
    };
}
