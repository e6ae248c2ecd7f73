#pragma once

#include "runs/ui/CalWizSheet.h"

class CPpDataColl1d;

// The 1-D laser calibration wizard: the information page, then the 1-D data page.
class CPsCalWiz1d : public CCalWizSheet {
public:
    static constexpr const char* kCaption = "1-D Laser Calibration Wizard";

    CPsCalWiz1d(COrvaneDoc& doc, CEquipmentMgr* equipment, CPpCalibrationInfo::OpenDocument open = {},
                QWidget* parent = nullptr);

    CPpDataColl1d& DataPage1d() const { return *m_data; }

private:
    CPpDataColl1d* m_data;
};
