#include "standins/vtxapp/VtxMachine.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace {

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::string ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(path, bytes))
        return {};
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

VtxMachine::VtxMachine(const std::string& storePath) : m_script(storePath) {}

std::string VtxMachine::Path(const char* name) const {
    return fw::Paths::Join(m_script.Folder(), name);
}

std::string VtxMachine::Get(const std::string& key, const std::string& def) const {
    std::lock_guard lock(m_mutex);
    std::istringstream in(ReadAll(Path("vtxapp.ini")));
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && Trim(line.substr(0, eq)) == key)
            return Trim(line.substr(eq + 1));
    }
    return def;
}

void VtxMachine::Set(const std::string& key, const std::string& value) {
    std::lock_guard lock(m_mutex);
    std::istringstream in(ReadAll(Path("vtxapp.ini")));
    std::string out, line;
    bool done = false;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && Trim(line.substr(0, eq)) == key) {
            if (!done)
                out += key + " = " + value + "\n";
            done = true;
        } else {
            out += line + "\n";
        }
    }
    if (!done)
        out += key + " = " + value + "\n";
    fw::Paths::MakeFolders(m_script.Folder());
    fw::WriteFileAtomic(Path("vtxapp.ini"), out);
}

std::array<double, 3> VtxMachine::GetPoint(const std::string& key) const {
    std::array<double, 3> p{0.0, 0.0, 0.0};
    std::istringstream in(Get(key, "0 0 0"));
    for (double& v : p) {
        std::string word;
        in >> word;
        v = fw::ToDouble(word);
    }
    return p;
}

void VtxMachine::SetPoint(const std::string& key, const std::array<double, 3>& p) {
    Set(key, Number(p[0]) + " " + Number(p[1]) + " " + Number(p[2]));
}

std::vector<std::string> VtxMachine::GetList(const std::string& key, const std::string& def) const {
    std::vector<std::string> items;
    std::istringstream in(Get(key, def));
    std::string item;
    while (std::getline(in, item, ','))
        if (!Trim(item).empty())
            items.push_back(Trim(item));
    return items;
}

void VtxMachine::SetList(const std::string& key, const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ",") + item;
    Set(key, text);
}

void VtxMachine::Log(const std::string& line) {
    std::lock_guard lock(m_mutex);
    fw::Paths::MakeFolders(m_script.Folder());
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
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
