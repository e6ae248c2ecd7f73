#pragma once

#include "document/DataSelection.h"
#include "document/FixCorrData.h"
#include "document/StdDeflection.h"

#include <string>
#include <vector>

class CAxisData;
class COrvaneDoc;

// The dialogs the document's commands open. The window layer fills them in; a dialog that does
// not exist yet answers Cancel and reports itself missing, and its command stays disabled.
class CDocumentDialogs {
public:
    enum Dialog { kAxisEditor, kCalibrationWizard, kMetrologyTest, kStrIndTest, kStdDeflections };

    // The calibration properties: in and out, the last three fields of the record shown.
    struct Properties {
        std::string calibrator;
        std::string serialNo;
        std::string comments;
        std::string device;                   // shown only
        std::vector<std::string> calibrators; // most recent first
    };

    virtual ~CDocumentDialogs() = default;

    virtual bool Has(Dialog) const { return false; }

    // True on OK with the accepted values in the argument.
    virtual bool EditProperties(COrvaneDoc&, Properties&) { return false; }
    // The six values in microradians; the serial is required.
    virtual bool EditFixCorr(CFixCorrData&) { return false; }
    // choice: 0 replace, 1 add.
    virtual bool ImportFixCorr(const CFixCorrData& current, const CFixCorrData& imported, int& choice) {
        return false;
    }
    // axis: the CMM axis shown first (0 X, 1 Y, 2 Z).
    virtual bool SelectData(CDataSelection&, int axis, const std::string& title) { return false; }
    virtual bool EditStdDeflections(CStdDeflection&) { return false; }
    virtual bool EditAxisData(CAxisData&, int dataType) { return false; }

    // The modeless smoothing dialog: shown (an open one comes to the front) and closed.
    virtual void ShowSmoothing(COrvaneDoc&) {}
    virtual void CloseSmoothing() {}
    virtual bool IsSmoothingOpen() const { return false; }
    // The data-collection pages of the open wizards re-read their axis (message 0x570).
    virtual void NotifyWizardPages() {}

    // The calibration wizard once the document is ready for it: homing, the laser choice, the
    // checks of the equipment, then the 1-D or 6-D wizard opened or brought to the front.
    virtual void StartCalibrationWizard(COrvaneDoc&) {}
    // A CMM is connected together with a laser or a level.
    virtual bool CmmLaserConnected() const { return false; }
};
