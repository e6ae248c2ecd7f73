/*
 * Answers the box's values by reading "box.txt" in its folder and parsing it into a name-to-value
 * map at every call, so an edit to the file shows in the next answer. Text looks a name up with a
 * fallback, Number turns that text into a number, and Log appends one line to "dx10.log" in the
 * same folder, creating the folder first.
 */
#include "standins/dx10adaptor/DX10Box.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

#include <fstream>

DX10Box::DX10Box(std::string folder) : m_folder(std::move(folder)) {}

std::map<std::string, std::string> DX10Box::Values() const {
    std::map<std::string, std::string> values;
    std::vector<uint8_t> bytes;
    // An absent or unreadable file yields an empty map, so every question gets its fallback.
    if (!fw::ReadFileBytes(fw::Paths::Join(m_folder, "box.txt"), bytes))
        return values;
    const std::string text(bytes.begin(), bytes.end());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Splits at the first '=', so "Note=a=b" keeps "a=b"; a line without '=' is skipped, and a
        // name given twice keeps its last value.
        if (size_t eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
        pos = end + 1;
    }
    return values;
}

std::string DX10Box::Text(const std::string& name, const std::string& fallback) const {
    const auto values = Values();
    const auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

double DX10Box::Number(const std::string& name, double fallback) const {
    const std::string text = Text(name, "");
    // A name that is present but has an empty value also takes the fallback.
    if (text.empty())
        return fallback;
    // Status bits are easier to write in hexadecimal.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return double(std::stoul(text, nullptr, 16));
    return fw::ToDouble(text);
}

void DX10Box::Log(const std::string& line) const {
    fw::Paths::MakeFolders(m_folder);
    std::ofstream(fw::Paths::Join(m_folder, "dx10.log"), std::ios::app | std::ios::binary) << line << "\n";
}
