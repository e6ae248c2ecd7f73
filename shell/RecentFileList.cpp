#include "shell/RecentFileList.h"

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
            m_paths.push_back(*path);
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
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > m_size)
        m_paths.resize(m_size);
}

void CRecentFileList::Remove(size_t index) {
    if (index < m_paths.size())
        m_paths.erase(m_paths.begin() + std::ptrdiff_t(index));
}
