#include "widgets/FileFilter.h"

#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// The program's filters carry blanks around their parts ("Files (*.fcd) | *.fcd||").
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "*.*" means every file; elsewhere it would ask for a dot in the name.
std::string Patterns(const std::string& patterns) {
    std::string out;
    for (const std::string& part : Split(patterns, ';')) {
        const std::string p = Trimmed(part);
        if (p.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += p == "*.*" ? "*" : p;
    }
    return out;
}

} // namespace

std::string FileFilter::ToDialogFilter(const std::string& filter) {
    const std::vector<std::string> parts = Split(filter, '|');
    std::string out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (Trimmed(parts[i]).empty())
            break;
        if (!out.empty())
            out += ";;";
        // The dialog reads the patterns from the last parentheses, so the ones the description
        // already shows make way for the real ones.
        std::string description = Trimmed(parts[i]);
        const size_t open = description.rfind('(');
        if (open != std::string::npos && open > 0 && description.back() == ')')
            description.erase(description.find_last_not_of(' ', open - 1) + 1);
        out += description + " (" + Patterns(parts[i + 1]) + ")";
    }
    return out;
}
