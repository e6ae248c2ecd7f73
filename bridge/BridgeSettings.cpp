/*
 * Reads and writes texts in the bridge's section of a fw::SettingsStore and layers numbers and
 * Booleans on those texts. No value is cached: every read goes to the store, so a value written by
 * one BridgeSettings is seen by the next one made over the same store.
 */
#include "bridge/BridgeSettings.h"

#include "cmm/ventrix/BridgeInterface.h"
#include "framework/core/Format.h"
#include "framework/core/SettingsStore.h"

#include <charconv>
#include <cmath>
#include <strings.h>

BridgeSettings::BridgeSettings(fw::SettingsStore& store) : m_store(store) {}

std::optional<std::string> BridgeSettings::Find(const std::string& name) const {
    return m_store.FindText(bridge::kSettingsSection, name);
}

std::string BridgeSettings::Text(const std::string& name, const std::string& def) const {
    return Find(name).value_or(def);
}

// A missing setting is not an error: value becomes def and the result is true. Only text that is
// present but unreadable returns false, and then value is left untouched.
bool BridgeSettings::Number(const std::string& name, double def, double& value) const {
    const auto text = Find(name);
    if (!text) {
        value = def;
        return true;
    }
    return ParseNumber(*text, value);
}

// Accepts "True" or "False" in any letter case, or else any number, with nonzero meaning true
// (e.g. "1" or "-2.5"); any other text falls back to def.
bool BridgeSettings::Flag(const std::string& name, bool def) const {
    const auto text = Find(name);
    if (!text)
        return def;
    if (strcasecmp(text->c_str(), "True") == 0)
        return true;
    if (strcasecmp(text->c_str(), "False") == 0)
        return false;
    double v = 0;
    return ParseNumber(*text, v) ? v != 0 : def;
}

void BridgeSettings::SetText(const std::string& name, const std::string& value) {
    m_store.SetText(bridge::kSettingsSection, name, value);
}

void BridgeSettings::SetNumber(const std::string& name, double value) {
    SetText(name, NumberText(value));
}

void BridgeSettings::SetFlag(const std::string& name, bool value) {
    SetText(name, value ? "True" : "False");
}

void BridgeSettings::Remove(const std::string& name) {
    m_store.Remove(bridge::kSettingsSection, name);
}

std::string BridgeSettings::NumberText(double value) {
    if (value == 0)
        value = 0; // no "-0"
    char buf[64];
    // Without a format argument, to_chars writes the shortest text that reads back to the same
    // double, in the C locale: 0.1 gives "0.1" and 100 gives "100".
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

bool BridgeSettings::ParseNumber(const std::string& text, double& value) {
    bool whole = false;
    const double v = fw::ToDouble(text, &whole);
    // Text with trailing characters (whole false) is rejected, and so are infinities and NaN, so a
    // stored number always reads back finite.
    if (!whole || !std::isfinite(v))
        return false;
    value = v;
    return true;
}
