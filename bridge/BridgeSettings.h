#pragma once

#include <optional>
#include <string>

namespace fw {
class SettingsStore;
}

// The bridge's own settings section: every value a text, numbers in the C locale as their shortest
// text, Booleans as "True" or "False".
class BridgeSettings {
public:
    explicit BridgeSettings(fw::SettingsStore& store);

    std::optional<std::string> Find(const std::string& name) const;
    std::string Text(const std::string& name, const std::string& def) const;
    // The setting as a number, def when missing; false when its text is not a number.
    bool Number(const std::string& name, double def, double& value) const;
    bool Flag(const std::string& name, bool def) const;
    void SetText(const std::string& name, const std::string& value);
    void SetNumber(const std::string& name, double value);
    void SetFlag(const std::string& name, bool value);
    void Remove(const std::string& name);

    static std::string NumberText(double value);
    // A text read as a number (blanks around it allowed); false when it is none.
    static bool ParseNumber(const std::string& text, double& value);

private:
    fw::SettingsStore& m_store;
};
