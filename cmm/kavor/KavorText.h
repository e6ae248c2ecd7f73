#pragma once

#include <string>
#include <string_view>
#include <vector>

// The small text operations with which the Kavor drivers take the controller's replies apart:
// trimming, dropping the echoed keyword, splitting the comma-separated fields.
namespace kavor {

std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);
bool StartsWith(std::string_view text, std::string_view head);
// The text without its first n characters (the keyword the controller repeats), trimmed at the left.
std::string Drop(std::string_view text, size_t n);
// Up to n characters from pos; empty when pos lies behind the text.
std::string Mid(std::string_view text, size_t pos, size_t n = std::string_view::npos);
// The fields between the separators; an empty text is one empty field.
std::vector<std::string> Split(std::string_view text, char separator);

} // namespace kavor
