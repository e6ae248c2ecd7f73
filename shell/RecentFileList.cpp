#include "shell/RecentFileList.h"

#include "framework/core/Paths.h"
#include "framework/core/SettingsStore.h"

#include <algorithm>

namespace {

std::string ValueName(size_t index) {
    return "File" + std::to_string(index + 1);
}

} // namespace

void CRecentFileList::Load(const fw::SettingsStore& store) {
    m_paths.clear();
    for (size_t i = 0; i < m_size; ++i)
        if (auto path = store.FindText(kSection, ValueName(i)); path && !path->empty())
            Append(*path);
}

void CRecentFileList::Append(const std::string& path) {
    // Entries written by hand or by an earlier version may be relative or name one file twice.
    const std::string canonical = fw::Paths::Canonical(path);
    if (std::find(m_paths.begin(), m_paths.end(), canonical) == m_paths.end())
        m_paths.push_back(canonical);
}

void CRecentFileList::Save(fw::SettingsStore& store) const {
    for (size_t i = 0; i < m_size; ++i) {
        if (i < m_paths.size())
            store.SetText(kSection, ValueName(i), m_paths[i]);
        else
            store.Remove(kSection, ValueName(i));
    }
}

void CRecentFileList::Add(const std::string& path) {
    if (path.empty())
        return;
    // Stored absolute and with links resolved, so it opens the same file from any working folder
    // and one file has one entry.
    const std::string canonical = fw::Paths::Canonical(path);
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), canonical), m_paths.end());
    m_paths.insert(m_paths.begin(), canonical);
    if (m_paths.size() > m_size)
        m_paths.resize(m_size);
}

void CRecentFileList::Remove(size_t index) {
    if (index < m_paths.size())
        m_paths.erase(m_paths.begin() + std::ptrdiff_t(index));
}
