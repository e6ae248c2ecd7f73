#include "standins/volcompcommon/TextLines.h"

namespace TextLines {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    // For example, "a\r\n\nb" gives "a", "" and "b", and an empty text gives no lines.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t pos = 0;
    while ((pos = line.find_first_not_of(" \t", pos)) != std::string::npos) {
        size_t end = line.find_first_of(" \t", pos);
        words.push_back(line.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        // When end is npos, the next search from npos finds nothing, and the loop ends.
        pos = end;
    }
    return words;
}

std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t pos = 0;
    for (;;) {
        size_t next = line.find(separator, pos);
        // Each separator adds one field: "a,,b" gives "a", "" and "b"; "a," gives "a" and ""; an
        // empty line gives one empty field.
        fields.push_back(line.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
        if (next == std::string::npos)
            return fields;
        pos = next + 1;
    }
}

} // namespace TextLines
