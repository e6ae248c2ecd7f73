/*
 * Keeps one entry per class name, with the factory that creates it and the schemas a reader
 * accepts.
 */
#include "framework/core/ClassRegistry.h"

#include <algorithm>

namespace fw {

void ClassRegistry::Register(std::string name, unsigned schema, std::vector<unsigned> readSchemas,
                             Factory factory) {
    Entry entry{name, schema, std::move(readSchemas), std::move(factory)};
    // A second registration or merge under the same name replaces the earlier entry.
    m_entries[name] = std::move(entry);
}

void ClassRegistry::Merge(const ClassRegistry& other) {
    for (const auto& [name, entry] : other.m_entries)
        m_entries[name] = entry;
}

const ClassRegistry::Entry* ClassRegistry::Find(const std::string& name) const {
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : &it->second;
}

bool ClassRegistry::Accepts(const Entry& entry, unsigned schema) const {
    // An empty readSchemas list accepts no schema.
    return std::find(entry.readSchemas.begin(), entry.readSchemas.end(), schema) != entry.readSchemas.end();
}

} // namespace fw
