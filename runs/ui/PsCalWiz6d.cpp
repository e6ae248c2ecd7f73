/*
 * Builds the 6-D wizard on the shared calibration sheet; its data page arrives later through
 * AddDataPage.
 */
#include "runs/ui/PsCalWiz6d.h"

#include "framework/core/Messages.h"

CPsCalWiz6d::CPsCalWiz6d(COrvaneDoc& doc, CEquipmentMgr* equipment, CPpCalibrationInfo::OpenDocument open,
                         QWidget* parent)
    : CCalWizSheet(kCaption, fw::msg::kWizard6dDestroyed, doc, equipment, std::move(open), parent) {}

void CPsCalWiz6d::AddDataPage(CWizardPage* page) {
    // A page is added only while the sheet holds exactly one page, so a null page or a second call
    // adds nothing.
    if (page && PageCount() == 1)
        AddPage(page);
}
