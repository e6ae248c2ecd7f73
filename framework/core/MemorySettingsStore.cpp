/*
 * Keeps settings in a map of sections, each a map from name to a value that is an int, a text or a
 * blob, all behind one mutex. Every Find goes through one template that reads a value only as the
 * type it was stored with. The Set calls create a section on demand and replace any value of that
 * name, whatever its type.
 */
#include "framework/core/MemorySettingsStore.h"

namespace fw {

template <class T>
std::optional<T> MemorySettingsStore::Find(const std::string& section, const std::string& name) const {
    std::lock_guard lock(m_mutex);
    auto s = m_sections.find(section);
    if (s == m_sections.end())
        return std::nullopt;
    auto v = s->second.find(name);
    // A value stored as another type reads as absent: a name set by SetText gives nullopt to
    // FindInt, with no conversion.
    if (v == s->second.end() || !std::holds_alternative<T>(v->second))
        return std::nullopt;
    return std::get<T>(v->second);
}

std::optional<int> MemorySettingsStore::FindInt(const std::string& section, const std::string& name) const {
    return Find<int>(section, name);
}

std::optional<std::string> MemorySettingsStore::FindText(const std::string& section,
                                                         const std::string& name) const {
    return Find<std::string>(section, name);
}

std::optional<std::vector<uint8_t>> MemorySettingsStore::FindBlob(const std::string& section,
                                                                  const std::string& name) const {
    return Find<std::vector<uint8_t>>(section, name);
}

void MemorySettingsStore::SetInt(const std::string& section, const std::string& name, int value) {
    std::lock_guard lock(m_mutex);
    // operator[] creates the section and the name when new; assigning the variant switches its
    // type, so the last Set of any kind wins.
    m_sections[section][name] = value;
}

void MemorySettingsStore::SetText(const std::string& section, const std::string& name, const std::string& value) {
    std::lock_guard lock(m_mutex);
    m_sections[section][name] = value;
}

void MemorySettingsStore::SetBlob(const std::string& section, const std::string& name,
                                  const std::vector<uint8_t>& value) {
    std::lock_guard lock(m_mutex);
    m_sections[section][name] = value;
}

void MemorySettingsStore::Remove(const std::string& section, const std::string& name) {
    std::lock_guard lock(m_mutex);
    auto s = m_sections.find(section);
    // An absent section or an absent name leaves the store as it was.
    if (s != m_sections.end())
        s->second.erase(name);
}

void MemorySettingsStore::RemoveSection(const std::string& section) {
    std::lock_guard lock(m_mutex);
    m_sections.erase(section);
}

std::vector<std::string> MemorySettingsStore::Names(const std::string& section) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    auto s = m_sections.find(section);
    // Names come in the map's sorted order; an unknown section gives an empty list.
    if (s != m_sections.end())
        for (const auto& [name, value] : s->second)
            names.push_back(name);
    return names;
}

} // namespace fw
