/*
 * Helpers the map tools share to find the connected controller and to stop with a message box.
 */
#include "errormap/MapToolSupport.h"

#include "cmm/CMMCtrl.h"
#include "equipment/EquipmentMgr.h"
#include "errormap/MapComponent.h"
#include "framework/core/AppContext.h"
#include "framework/core/Prompt.h"

CCMMCtrl* ConnectedController() {
    CEquipmentMgr* equipment = fw::Context().equipment;
    // Without an equipment manager in the context the result is null, as when no controller is
    // connected.
    return equipment ? equipment->GetCMMCtrl() : nullptr;
}

int RefuseMapTool(const std::string& text, unsigned icon) {
    fw::MessageBox(text, icon);
    return 0;
}

int MapComponentFailed(const std::string& what, const CMapComponent& component) {
    // The component's reason follows after a blank line only when it gave one.
    return RefuseMapTool(component.ErrorText().empty() ? what : what + "\n\n" + component.ErrorText());
}
