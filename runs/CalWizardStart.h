#pragma once

#include "document/CmmCalibrationTemplate.h"

#include <string>
#include <vector>

class CCMMCtrl;
class CEquipmentMgr;
class COrvaneDoc;

// The calibration wizard's start on the machine side, once the document is a calibration-wizard
// document: the CMM homed, the laser chosen, the document's template checked against the CMM,
// the 6-D laser's own calibration not too old, the humidity taken from a laser that measures it,
// and the 1-D or 6-D wizard opened (or brought to the front when it is open). An open wizard whose
// template the CMM no longer matches is offered its finish, so the operator is never left with a
// wizard that cannot be shown and a File menu it keeps disabled.
class CCalWizardStart {
public:
    static constexpr const char* kNoLaser =
        "The calibration wizard could not start.\nPlease connect a laser first.";
    static constexpr const char* kLevelWithout1dLaser =
        "The calibration wizard could not start: the 6-D laser and the electronic level are connected, but "
        "no 1-D laser, so there is no choice of laser to offer.\nTo calibrate with the 6-D laser, disconnect "
        "the level; to measure with the level, connect a 1-D laser or disconnect the 6-D laser.";
    static constexpr const char* kTemplateMismatch = "The current file contains template data, which does "
                                                     "not match the connected CMM.\nSelect File->New or "
                                                     "connect a matching CMM to collect data.";
    // The same with a wizard open (hidden, maybe): File->New waits for the wizard's end, so the
    // question offers that end.
    static constexpr const char* kTemplateMismatchWizardOpen =
        "The current file contains template data, which does not match the connected CMM, so the "
        "calibration wizard cannot collect data.\nFinish the calibration wizard now? The data measured so "
        "far stay in the file, and File->New is available again.\nTo go on with this calibration, answer "
        "No and connect a matching CMM.";
    static constexpr const char* kLaserCalibrationOld =
        "The 6-D laser was last calibrated on %s, more than two years ago.\nPlease have the laser calibrated "
        "before it measures a machine.";
    static constexpr int kMaxLaserCalibrationAgeDays = 730;
    static constexpr const char* kDateFormat = "%B %d, %Y  %H:%M";

    // What the information page of a new sheet is filled with.
    struct SheetStart {
        std::string date;
        std::string personel;
        std::string serial;
        std::string templateName;
        std::string description;
        int humidityPosition = 0;
        CCmmCalibrationTemplate calTemplate;
        std::vector<std::string> personelList;
        // The laser measured the humidity: the page shows it and the operator cannot change it.
        bool humidityAutomatic = false;
        int humidity = 0;
        // 1 (the data page) when the document was started before.
        int startPage = 0;
    };

    // The window layer's part.
    class Ui {
    public:
        virtual ~Ui() = default;
        // True when the machine is homed (the operator may have been asked and told).
        virtual bool Home(CCMMCtrl& cmm) = 0;
        // Both lasers answer: 0 the 6-D laser, 1 the 1-D laser, anything else starts nothing.
        virtual int ChooseLaser() = 0;
        virtual void FocusWizard(bool sixD) = 0;
        // Ends the open wizard as its Finish button does (unless it collects data).
        virtual void FinishWizard(bool sixD) = 0;
        virtual void OpenWizard(bool sixD, const SheetStart& start) = 0;
    };

    enum Outcome { kNotStarted, kFocused, kOpened };
    static Outcome Run(COrvaneDoc& doc, CEquipmentMgr* equipment, Ui& ui);

    // The fill of a new sheet from the document and the settings.
    static SheetStart MakeSheetStart(const COrvaneDoc& doc);
};
