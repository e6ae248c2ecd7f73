/*
 * Derives the template's size text, file name, description, date text and save path from the
 * editor's fields and axis table. SizeText reads the Primary, Secondary and Tertiary rows' limit
 * texts, and FileName and Description both build on it. TemplatePath hands the joined path to the
 * Paths helper and turns an empty result into a message for the operator.
 */
#include "docdialogs/TemplateNaming.h"

#include "docdialogs/TemplateFields.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

#include <clocale>
#include <cmath>
#include <ctime>

namespace TemplateNaming {

namespace {

// Only blanks are removed, not tabs. A text of nothing but blanks comes back empty.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A model outside 0 to 2, such as -1 when no radio is chosen, gives an empty code, and the file
// name then has an empty part between two dashes.
const char* TempCompCode(int tempModel) {
    const char* codes[] = {"NTC", "LTC", "PTC"};
    return tempModel >= 0 && tempModel <= 2 ? codes[tempModel] : "";
}

} // namespace

// A role missing from the table leaves its size at 0, and when two rows share a role the later one
// wins. Example: limits 1200 and -300 give 15.0, so 15, and with Secondary 850 mm (8.5, rounded to
// 9) and no Tertiary the text is "15- 9- 0".
std::string SizeText(const CTemplateTable& table) {
    const char* roles[] = {"Primary", "Secondary", "Tertiary"};
    int size[3] = {};
    for (const CTemplateTable::Row& row : table.Rows()) {
        for (int i = 0; i < 3; ++i) {
            if (row[CTemplateTable::kRole] != roles[i])
                continue;
            const double travel = (fw::ToDouble(row[CTemplateTable::kPosLimit]) -
                                   fw::ToDouble(row[CTemplateTable::kNegLimit])) /
                                  100.0;
            // floor(x + 0.5) rounds halves up: 8.5 gives 9 and -0.5 gives 0.
            size[i] = int(std::floor(travel + 0.5));
        }
    }
    return fw::Format("%2i-%2i-%2i", size[0], size[1], size[2]);
}

std::string FileName(const CTemplateFields& fields, const CTemplateTable& table) {
    // Trimming applies to the whole joined name before ".cct", so blanks inside it stay, including
    // the padding from "%2i".
    return Trim(fields.family + "-" + fields.configuration + "-" + TempCompCode(fields.tempModel) + "-" +
                SizeText(table)) +
           ".cct";
}

std::string Description(const CTemplateFields& fields, const CTemplateTable& table, const std::string& date) {
    const char* tempLines[] = {"TempComp\t\t: Non", "TempComp\t\t: Linear", "TempComp\t\t: Parametric"};
    const std::string tempLine =
        fields.tempModel >= 0 && fields.tempModel <= 2 ? tempLines[fields.tempModel] : "";
    return "Family - Configuration\t: " + fields.family + " - " + fields.configuration + "\n" + tempLine +
           "\n" + "Size\t\t\t: " + SizeText(table) + "\n" + "Creator\t\t\t: " + fields.creator + "\n" +
           "Date\t\t\t: " + date;
}

std::string Today() {
    // Day and month names in English whatever the process locale is.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A "C" locale object keeps strftime_l's day and month names in English whatever the process
    // locale is. The object is freed right after use.
    locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char text[64] = {};
    // If the text did not fit, strftime_l would return 0, and the zeroed buffer would then yield
    // an empty string.
    strftime_l(text, sizeof text, "%A, %B %d, %Y", &local, c);
    freelocale(c);
    return text;
}

bool TemplatePath(const std::string& folder, const std::string& fileName, std::string& path,
                  std::string& message) {
    // An empty result from JoinRecordName marks a name that is not one plain file name.
    path = fw::Paths::JoinRecordName(folder, fileName);
    if (path.empty()) {
        message =
            "The template cannot be saved under the name \"" + fileName +
            "\":\nfamily and configuration must not contain \"/\", \"\\\", \"..\" or control characters.";
        return false;
    }
    return true;
}

} // namespace TemplateNaming
