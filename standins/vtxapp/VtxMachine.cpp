#include "standins/vtxapp/VtxMachine.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

#include <charconv>
#include <cstdio>
#include <sstream>

VtxMachine::VtxMachine(const std::string& storePath)
    : m_script(storePath), m_state(fw::Paths::Join(m_script.Folder(), "vtxapp.ini")) {}

std::string VtxMachine::Path(const char* name) const {
    return fw::Paths::Join(m_script.Folder(), name);
}

std::string VtxMachine::Get(const std::string& key, const std::string& def) const {
    return m_state.Get(key, def);
}

void VtxMachine::Set(const std::string& key, const std::string& value) {
    m_state.Set(key, value);
}

std::array<double, 3> VtxMachine::GetPoint(const std::string& key) const {
    return m_state.GetPoint(key);
}

void VtxMachine::SetPoint(const std::string& key, const std::array<double, 3>& p) {
    // E.g. {1.5, 0, -2} is stored as "1.5 0 -2".
    Set(key, Number(p[0]) + " " + Number(p[1]) + " " + Number(p[2]));
}

std::vector<std::string> VtxMachine::GetList(const std::string& key, const std::string& def) const {
    std::vector<std::string> items;
    std::istringstream in(Get(key, def));
    std::string item;
    // Blank items are dropped and the others trimmed, so "A, ,B " gives A and B.
    while (std::getline(in, item, ','))
        if (!StandinStateFile::Trim(item).empty())
            items.push_back(StandinStateFile::Trim(item));
    return items;
}

void VtxMachine::SetList(const std::string& key, const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ",") + item;
    // An empty list is written as an empty value, which GetList then reads as an empty list rather
    // than as its default.
    Set(key, text);
}

void VtxMachine::Log(const std::string& line) {
    std::lock_guard lock(m_logMutex);
    fw::Paths::MakeFolders(m_script.Folder());
    // A log that cannot be opened loses the line without an error.
    if (FILE* f = fopen(Path("vtxapp.log").c_str(), "a")) {
        fprintf(f, "%s\n", line.c_str());
        fclose(f);
    }
}

bool VtxMachine::Fails(const std::string& object, int member) const {
    return m_script.Fails("VTXAPP." + object, std::to_string(member));
}

std::string VtxMachine::Number(double v) {
    char buf[64];
    // to_chars without a format gives the shortest text that reads back to the same value,
    // whatever the locale; 64 characters hold any double.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
