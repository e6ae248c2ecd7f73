#include "framework/core/StringTable.h"

#include <unordered_map>

namespace {

struct StringEntry {
    unsigned id;
    const char* text;
};

// The texts, grouped by the part of the program that shows them. Order does not matter.
const StringEntry kStrings[] = {
    // --- application ---
    {61500, "Defaults"},

    // --- message box ---
    {9015, "Don't display this &message again."},
    {9016, "Don't ask this &question again."},

    // --- document ---
    {63003,
     "The file could not be saved to the default file directory.\nPlease go to the Tools | Options... dialog "
     "and verify the validity\n of the \"Default File Path\" by clicking on the \"Browse...\" button\nand "
     "re-selecting the folder.\nOptionally you can try the \"Save As...\" command in the File menu."},

    // --- errormap ---

    // --- instruments ---
    {63006, "The following error has been reported by the CMM while reading the current position:\n\n"},
    {61566, "CMM Error"},
    {65060,
     "The current LASER configuration file does not match\nthe connected API LASER (Serial No.: %s).\n\n"
     "Please select the appropriate file."},
    {62200, "Configuration Files (*.cnf) | *.cnf||"},
    {65200, "CMM connection not alive."},
    {65204, "Not Connected"},
    {65250, "CMM initialization error."},
    {65050, "Initialization error."},
    {65090, "Initialization error"},
    {65093, "Initialization error"},

    // --- cmm ---
    {65464, "The following configured sensor(s)\nare not working properly:\n\n"},
    {65465, "Part Sensor"},
    {61602, "X - Axis"},
    {61603, "Y - Axis"},
    {61604, "Z - Axis"},

    // --- runs ---

    // --- shell ---

    // --- views ---

    // --- docdialogs ---

    // --- exporter ---
};

const std::unordered_map<unsigned, const char*>& Table() {
    static const std::unordered_map<unsigned, const char*> table = [] {
        std::unordered_map<unsigned, const char*> t;
        for (const StringEntry& e : kStrings)
            t.emplace(e.id, e.text);
        return t;
    }();
    return table;
}

} // namespace

namespace fw {

std::string LoadString(unsigned id) {
    auto it = Table().find(id);
    return it == Table().end() ? std::string() : std::string(it->second);
}

bool HasString(unsigned id) {
    return Table().count(id) != 0;
}

} // namespace fw
