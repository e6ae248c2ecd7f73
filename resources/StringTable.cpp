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

    // --- errormap ---

    // --- instruments ---
    {63006, "The following error has been reported by the CMM while reading the current position:\n\n"},
    {61566, "CMM Error"},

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

bool HasString(unsigned id) { return Table().count(id) != 0; }

} // namespace fw
