/*
 * Builds three axis-measurement dialogs for the screen-shot catalog: the axis data editor on the
 * first axis of a fresh demonstration document, the CMM axis measurement dialog with no set-up,
 * and the test set-up dialog on a document and devices it holds itself.
 */
#include "screens/AxisMeasScreens.h"

#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "runs/EquipmentSlots.h"
#include "runs/RunDeviceSet.h"
#include "runs/ui/DlgAxisData.h"
#include "runs/ui/DlgAxisMeasSetup.h"
#include "runs/ui/DlgMetroCmmAxisMeas.h"
#include "screens/DemoDocument.h"

#include <memory>

namespace {

// The single-axis dialog with a document and the devices of its own.
struct AxisMeasHolder {
    // The offline laser and CMM are set up only where the equipment manager has none, so devices
    // already there are kept; with no manager at all the dialog gets a plain run device set.
    AxisMeasHolder() {
        CEquipmentMgr* equipment = fw::Context().equipment;
        if (equipment && !equipment->GetLaser1D())
            equipment->InitializeEquipment(EQUIP_OFFLINE_LASER, 1);
        if (equipment && !equipment->GetCMMCtrl())
            equipment->InitializeEquipment(EQUIP_OFFLINE_CMM, 1);
        if (equipment)
            devices = std::make_unique<CEquipmentSlots>(*equipment);
        else
            devices = std::make_unique<CRunDeviceSet>();
    }
    std::unique_ptr<COrvaneDoc> document = CDemoDocument::Make();
    std::unique_ptr<CRunEquipment> devices;
};

// AxisMeasHolder is listed as a base before CDlgAxisMeasSetup, so the document and devices exist
// before the dialog's constructor is handed references to them, and are destroyed only after the
// dialog.
class AxisMeasShot : private AxisMeasHolder, public CDlgAxisMeasSetup {
public:
    AxisMeasShot() : CDlgAxisMeasSetup(*document, *devices, nullptr) {
        // With delete-on-close off, closing the dialog does not destroy it.
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
};

QWidget* AxisDataShot() {
    // Static, so the document outlives this call; each call makes a new one and destroys the one
    // before.
    static std::unique_ptr<COrvaneDoc> demo;
    demo = CDemoDocument::Make();
    auto* dialog = new CDlgAxisData;
    dialog->SetAxisData(demo->GetAxis(0));
    dialog->SetErrorKind(DT_LINEAR);
    dialog->SetRun(0);
    return dialog;
}

} // namespace

ScreenCatalog AxisMeasScreens() {
    return {
        {"CDlgAxisData", [] { return AxisDataShot(); }},
        {"CDlgMetroCmmAxisMeas", []() -> QWidget* { return new CDlgMetroCmmAxisMeas; }},
        {"CDlgAxisMeasSetup", []() -> QWidget* { return new AxisMeasShot; }},
    };
}
