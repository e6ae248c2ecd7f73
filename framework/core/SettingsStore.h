#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// The per-user settings of the program: integer, text and binary values by section and name,
// as the profile functions of the original program kept them in the registry.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<int> FindInt(const std::string& section, const std::string& name) const = 0;
    virtual std::optional<std::string> FindText(const std::string& section, const std::string& name) const = 0;
    virtual std::optional<std::vector<uint8_t>> FindBlob(const std::string& section,
                                                         const std::string& name) const = 0;
    virtual void SetInt(const std::string& section, const std::string& name, int value) = 0;
    virtual void SetText(const std::string& section, const std::string& name, const std::string& value) = 0;
    virtual void SetBlob(const std::string& section, const std::string& name,
                         const std::vector<uint8_t>& value) = 0;
    virtual void Remove(const std::string& section, const std::string& name) = 0;
    virtual void RemoveSection(const std::string& section) = 0;
    // The value names of a section, in no particular order.
    virtual std::vector<std::string> Names(const std::string& section) const = 0;
    virtual void Flush() = 0;

    int GetInt(const std::string& section, const std::string& name, int def) const {
        return FindInt(section, name).value_or(def);
    }
    std::string GetText(const std::string& section, const std::string& name, const std::string& def = {}) const {
        return FindText(section, name).value_or(def);
    }
};

} // namespace fw
