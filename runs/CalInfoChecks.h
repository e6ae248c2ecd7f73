#pragma once

#include "devices/CMMTypes.h"
#include "document/CalInfo.h"
#include "document/CmmCalibrationTemplate.h"

#include <cstdint>
#include <string>
#include <vector>

class CCMMCtrl;

// The checks of the calibration wizard's information page and what its Next builds from them: the
// serial number, calibrator, humidity and template tests, the templates that fit the connected
// CMM, the short-axis warning, the calibration information and the document file.
class CCalInfoChecks {
public:
    static constexpr int kHumidityStep = 5;
    static constexpr const char* kTemplateExtension = ".cct";
    static constexpr const char* kMultipleTemplates = "    <Multiple Templates possible, please select>";
    static constexpr const char* kNoTemplate = "No template for current CMM found...";
    static constexpr const char* kNoTemplateHelp =
        "None of the calibration templates fits the connected CMM (its travel, speeds and temperature "
        "compensation). Make one for this CMM with the template editor: the button below opens it with "
        "the CMM's model, travel, constants and temperature compensation filled in, and the template you "
        "save is chosen here.";
    static constexpr const char* kCreateTemplate = "&Create a Template for this CMM...";
    // The template's name, then one line per property that differs.
    static constexpr const char* kMadeNotCompatible =
        "The template \"%s\" was saved, but it does not fit the connected CMM and cannot be chosen.\n"
        "What differs:\n%s";
    static constexpr const char* kProceed = "Please proceed by clicking the \"Next >\" button.";
    static constexpr const char* kNotCompatible = "\n! NOT COMPATIBLE WITH CURRENT CMM !";
    static constexpr const char* kUnsafeSerial = "The serial number names the calibration's folder and file: "
                                                 "it may not contain \"/\", \"\\\" or \"..\".";
    // What a refused field expects, said beside it.
    static constexpr const char* kSerialExpected =
        "At least three characters: the serial number names the calibration's folder and file.";
    static constexpr const char* kPersonelExpected =
        "The calibrator's first and last name, separated by a blank.";
    static constexpr const char* kHumidityExpected = "The room's relative humidity, above 0 %.";
    static constexpr const char* kUnreadable = "Templates that cannot be read: ";
    static constexpr const char* kOutOfRangeTemplate = "%s cannot be used: %s";
    static constexpr const char* kShortAxesIntro =
        "The following list shows each axis with a shorter length than the one\nspecified by the "
        "corresponding nominal axis limits in the template.\nPlease verify the software limits of the "
        "CMM.\n\n";
    static constexpr const char* kShortAxisLine[3] = {"X-Axis: Nominal = %7.3f mm, Difference = %5.3f mm\n",
                                                      "Y-Axis: Nominal = %7.3f mm, Difference = %5.3f mm\n",
                                                      "Z-Axis: Nominal = %7.3f mm, Difference = %5.3f mm\n"};
    static constexpr const char* kLoadExisting =
        "An existing calibration file exists with this name.\nDo you wish to load the existing data?";
    static constexpr const char* kTemplateChanged =
        "The selected calibration template has changed.\nTo continue with the new template all existing data "
        "must be deleted.\n\nDo you wish to continue with the original template and data.";
    static constexpr const char* kConfirmDeleteAll = "Are you sure to delete all data in the document?";
    static constexpr const char* kCaptionQuestion = "Question";
    static constexpr const char* kCaptionWarning = "Warning";
    static constexpr const char* kCaptionConfirmation = "Confirmation";

    // What the connected CMM reports for the compatibility test.
    struct CmmFacts {
        tagCMMLIMITS limits;
        tagCMMAXES maxVel;
        tagCMMAXES maxAccel;
        int32_t tempComp = 0;
        // What the CMM did not give (each read tried twice): no template fits facts not read.
        std::vector<std::string> unread;
    };
    // The templates of a folder that fit the CMM, those that could not be read, and those with a
    // value the template editor does not take (each with what to tell the operator).
    struct TemplateList {
        std::vector<std::string> compatible;
        std::vector<std::string> unreadable;
        std::vector<std::string> outOfRange;
    };
    // kOutOfRange: read, but a value lies outside what the template editor takes.
    enum LoadResult { kLoaded, kNotATemplateName, kOpenFailed, kDamaged, kOutOfRange };

    // Longer than two characters and one safe file-name component.
    static bool SerialNo(const std::string& serial);
    // Without trailing blanks longer than two characters, with a blank after the first: a first
    // and a last name.
    static bool Personel(const std::string& name);
    static bool Humidity(int sliderPosition) { return sliderPosition > 0; }

    // No CMM leaves the facts zero; a fact the CMM does not give is named in unread.
    static CmmFacts ReadCmm(CCMMCtrl* cmm);
    // False while a fact was not read.
    static bool IsCompatible(const CCmmCalibrationTemplate& calTemplate, const CmmFacts& cmm);
    // What to tell the operator of the facts not read, with the CMM's words; empty when all were read.
    static std::string NotReadText(const CmmFacts& facts, CCMMCtrl* cmm);
    // The warning for a template that was saved but does not fit the CMM, naming what differs.
    static std::string NotFitting(const std::string& name, const CCmmCalibrationTemplate& calTemplate,
                                  const CmmFacts& cmm);
    // Reads "<folder>/<name>" when the name ends in ".cct" and holds it against the editor's ranges;
    // error holds the reader's text or names the field out of range.
    static LoadResult LoadTemplate(const std::string& folder, const std::string& name,
                                   CCmmCalibrationTemplate& calTemplate, std::string& error);
    // Every "*.cct" file of the folder (not folders), sorted by name; the process's working folder
    // stays as it is.
    static TemplateList FindTemplates(const std::string& folder, const CmmFacts& cmm);

    // The warning for template axes longer than the CMM's travel; empty when every axis fits.
    static std::string ShortAxes(const CCmmCalibrationTemplate& calTemplate, const tagCMMLIMITS& limits);
    // The information Next hands to the document (kind 2, dated now).
    static CCalInfo MakeCalInfo(const std::string& personel, const std::string& serial,
                                const std::string& templateName, int sliderPosition);
    // "<data folder>/<serial>/<serial>.ovd".
    static std::string DocumentPath(const std::string& dataFolder, const std::string& serial);
    static std::string TrimRight(const std::string& text);
};
