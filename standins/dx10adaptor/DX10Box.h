#pragma once

#include <map>
#include <string>

// The simulated DX10 box with its laser, as a test or a demonstration scripts it: the values it
// answers come from "box.txt" in the DX10 folder of the stand-ins, one "Name=value" a line, read
// afresh at every question; every command the program gives is appended to "dx10.log" beside it.
class DX10Box {
public:
    explicit DX10Box(std::string folder);

    std::string Text(const std::string& name, const std::string& fallback) const;
    double Number(const std::string& name, double fallback) const;
    void Log(const std::string& line) const;

private:
    std::map<std::string, std::string> Values() const;

    std::string m_folder;
};
