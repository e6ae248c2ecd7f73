/*
 * Declares a settings store that serves the SettingsStore interface from nested maps in memory,
 * each call holding one mutex so that calls from several threads see one state. Nothing is written
 * anywhere, and the values last only as long as the object.
 */
#pragma once

#include "framework/core/SettingsStore.h"

#include <map>
#include <mutex>
#include <variant>

namespace fw {

// Settings kept in memory only: for tests and for programs that run without a user profile.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<int> FindInt(const std::string& section, const std::string& name) const override;
    std::optional<std::string> FindText(const std::string& section, const std::string& name) const override;
    std::optional<std::vector<uint8_t>> FindBlob(const std::string& section,
                                                 const std::string& name) const override;
    void SetInt(const std::string& section, const std::string& name, int value) override;
    void SetText(const std::string& section, const std::string& name, const std::string& value) override;
    void SetBlob(const std::string& section, const std::string& name, const std::vector<uint8_t>& value) override;
    void Remove(const std::string& section, const std::string& name) override;
    void RemoveSection(const std::string& section) override;
    std::vector<std::string> Names(const std::string& section) const override;
    // There is nothing to write out, so a flush has no effect.
    void Flush() override {}

private:
    using Value = std::variant<int, std::string, std::vector<uint8_t>>;
    template <class T> std::optional<T> Find(const std::string& section, const std::string& name) const;

    // Mutable so that the const Find and Names calls can lock it.
    mutable std::mutex m_mutex;
    // Section name to value name to value; std::map keeps each level sorted by name.
    std::map<std::string, std::map<std::string, Value>> m_sections;
};

} // namespace fw
