#pragma once

#include <optional>
#include <string>

class CCMMCtrl;

// What the 1-D and the 6-D data pages of the calibration wizards share without a window: the notes
// they add to the calibration information, the CMM checks that may refuse a page, and the texts
// both pages show.
class CDataPageRules {
public:
    static constexpr const char* kNoCmm = "The CMM has not been configured";
    static constexpr const char* kMountSensor =
        "Please ensure that the LASER temperature sensor\nis mounted at the appropriate %s-axis location.";
    static constexpr const char* kCollecting =
        "Data collection is in progress.\nPlease wait until the data collection is finished,\nor abort the "
        "data collection first.";
    // The status bar after View Graph... and View Table..., which hide the wizard.
    static constexpr const char* kWizardHidden =
        "The calibration wizard is hidden while you look at the view: press F12 to bring it back.";
    static constexpr const char* kStartTime = "\r\nStart of data collection: %s\r\n";
    static constexpr const char* kEndTime = "\r\nEnd of data collection: %s\r\nElapsed Time: %s\r\n";
    static constexpr const char* kTimeFormat = "%A, %B %d, %Y - %H:%M:%S";
    static constexpr const char* kVolCompOff =
        "During the process of turning off VolComp,\nthe following error "
        "has been reported from\nthe CMM:\n\n";
    static constexpr const char* kTempCompSetup = "During the process of setting up TempComp,\nthe following "
                                                  "error has been reported from\nthe CMM:\n\n";
    static constexpr const char* kFaultySensors =
        "%s\nPlease quit the Calibration Wizard now\nand fix the problem before proceeding.";

    // One row of a page's property list.
    struct Row {
        std::string property;
        std::string value;
        std::string unit;
    };

    // Why the CMM refuses the page: the whole text of the box and its icon.
    struct Refusal {
        std::string text;
        unsigned icon = 0;
    };
    // The checks of a page's activation: the CMM's maximum velocities and accelerations (read
    // into maxVel and maxAccel), volumetric compensation off, every sensor sound.
    static std::optional<Refusal> CheckCmm(CCMMCtrl& cmm, float maxVel[3], float maxAccel[3]);

    // The page's names for CDataCollection::DurationText and CDataCollection::AxisLetter.
    static std::string ElapsedText(long long seconds);
    static const char* AxisLetter(int aom);
};
