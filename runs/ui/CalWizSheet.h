#pragma once

#include "runs/ui/PpCalibrationInfo.h"
#include "runs/ui/WizardSheet.h"

#include <cstdint>

class CEquipmentMgr;
class COrvaneDoc;

// What the 1-D and the 6-D calibration wizard share: the information page first, the data page
// second, the start on either page, and the word to the main window when the sheet is gone (the
// frame then passes its data page nothing more).
class CCalWizSheet : public CWizardSheet {
public:
    CCalWizSheet(const std::string& caption, uint32_t destroyedMessage, COrvaneDoc& doc,
                 CEquipmentMgr* equipment, CPpCalibrationInfo::OpenDocument open, QWidget* parent);
    ~CCalWizSheet() override;

    CPpCalibrationInfo& InfoPage() const { return *m_info; }
    CWizardPage* DataPage() const { return Page(1); }
    // Page 1 (the data page) for a document that already holds its template; when that page
    // refuses, the sheet opens on the information page.
    void Start(int startPage);
    // Both wizards open at this size (larger when their pages ask for more) and keep it: a window
    // never sized by anyone would take, each time it is shown again after a run, whatever size its
    // pages ask for at that moment.
    static constexpr int kStartWidth = 760;
    static constexpr int kStartHeight = 500;

protected:
    COrvaneDoc& m_doc;
    CEquipmentMgr* m_equipment;

private:
    CPpCalibrationInfo* m_info;
    uint32_t m_destroyedMessage;
};
