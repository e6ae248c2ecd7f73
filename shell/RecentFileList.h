#pragma once

#include <string>
#include <vector>

namespace fw {
class SettingsStore;
}

// The documents opened last, most recent first, kept in the settings section "Recent File List".
class CRecentFileList {
public:
    static constexpr const char* kSection = "Recent File List";

    explicit CRecentFileList(size_t size = 4) : m_size(size) {}

    void Load(const fw::SettingsStore& store);
    void Save(fw::SettingsStore& store) const;
    // Puts the file's canonical path first; an entry of the same file moves up instead of doubling.
    void Add(const std::string& path);
    void Remove(size_t index);
    // Empty past the end.
    std::string Get(size_t index) const { return index < m_paths.size() ? m_paths[index] : std::string(); }
    size_t Count() const { return m_paths.size(); }
    size_t Size() const { return m_size; }

private:
    void Append(const std::string& path);

    size_t m_size;
    std::vector<std::string> m_paths;
};
