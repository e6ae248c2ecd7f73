#pragma once

#include <string>
#include <vector>

// Splitting the text files of the compensation-map stand-ins.
namespace TextLines {

// The lines of a text, each without its line feed or carriage return and line feed; a final line end
// ends the last line rather than starting an empty one.
std::vector<std::string> Lines(const std::string& text);
// The words of a line, separated by blanks or tabs.
std::vector<std::string> Words(const std::string& line);
// The fields of a line between separators; empty fields are kept.
std::vector<std::string> Fields(const std::string& line, char separator);

} // namespace TextLines
