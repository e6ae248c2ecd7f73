#pragma once

#include "runs/ui/CalWizSheet.h"

// The 6-D laser calibration wizard: the information page, then the 6-D data page, which is made
// outside this sheet and handed in with AddDataPage before Start.
class CPsCalWiz6d : public CCalWizSheet {
public:
    static constexpr const char* kCaption = "6-D Laser Calibration Wizard";

    CPsCalWiz6d(COrvaneDoc& doc, CEquipmentMgr* equipment, CPpCalibrationInfo::OpenDocument open = {},
                QWidget* parent = nullptr);

    // The second page; the sheet owns it. A second call is ignored.
    void AddDataPage(CWizardPage* page);
};
