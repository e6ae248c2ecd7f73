/*
 * Builds the 1-D wizard on the shared calibration sheet and appends the 1-D data page after the
 * information page.
 */
#include "runs/ui/PsCalWiz1d.h"

#include "framework/core/Messages.h"
#include "runs/ui/PpDataColl1d.h"

CPsCalWiz1d::CPsCalWiz1d(COrvaneDoc& doc, CEquipmentMgr* equipment, CPpCalibrationInfo::OpenDocument open,
                         QWidget* parent)
    : CCalWizSheet(kCaption, fw::msg::kWizard1dDestroyed, doc, equipment, std::move(open), parent) {
    m_data = new CPpDataColl1d(doc, equipment);
    AddPage(m_data);
}
