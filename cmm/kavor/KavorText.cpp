/*
 * Takes controller replies apart with std::string_view and returns new strings. Only the six ASCII
 * whitespace characters count as blank. A position or count beyond the text gives an empty or
 * shorter result instead of an exception.
 */
#include "cmm/kavor/KavorText.h"

namespace kavor {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

std::string TrimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    return std::string(text.substr(0, end));
}

std::string TrimLeft(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    return std::string(text.substr(begin));
}

std::string Trim(std::string_view text) {
    return TrimLeft(TrimRight(text));
}

bool StartsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

std::string Drop(std::string_view text, size_t n) {
    return TrimLeft(Mid(text, n));
}

std::string Mid(std::string_view text, size_t pos, size_t n) {
    if (pos >= text.size())
        return std::string();
    return std::string(text.substr(pos, n));
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    size_t begin = 0;
    for (;;) {
        const size_t end = text.find(separator, begin);
        // The last field runs to the end, because npos as a length means the rest of the text. For
        // example "a,,b" gives "a", "" and "b", and a trailing comma gives a final empty field.
        fields.emplace_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
        if (end == std::string_view::npos)
            return fields;
        begin = end + 1;
    }
}

} // namespace kavor
