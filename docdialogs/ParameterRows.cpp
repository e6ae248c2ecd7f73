/*
 * Keeps the advanced-parameter rows in a vector. Load merges the two name-to-value maps into rows,
 * AddOrChange and Remove edit the rows by name or by position, and Store writes every row back
 * into both maps. A row pairs one name with both values, so a name found in only one map gets an
 * empty value for the other.
 */
#include "docdialogs/ParameterRows.h"

#include <algorithm>
#include <cctype>

namespace {

// Equal only when both lengths match and every byte agrees after tolower, so "Vmax" matches
// "VMAX".
bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string ValueOf(const CParameterRows::Map& map, const std::string& name) {
    const auto it = map.find(name);
    return it == map.end() ? std::string() : it->second;
}

} // namespace

void CParameterRows::Load(const Map& alignment, const Map& dataCollection) {
    m_rows.clear();
    for (const auto& [name, value] : alignment)
        m_rows.push_back({name, ValueOf(dataCollection, name), value});
    for (const auto& [name, value] : dataCollection)
        if (!alignment.count(name))
            m_rows.push_back({name, value, {}});
}

int CParameterRows::AddOrChange(const Row& row) {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (SameName(m_rows[i].name, row.name)) {
            m_rows[i] = row;
            return int(i);
        }
    }
    m_rows.push_back(row);
    return int(m_rows.size()) - 1;
}

void CParameterRows::Remove(int row) {
    if (row >= 0 && row < int(m_rows.size()))
        m_rows.erase(m_rows.begin() + row);
}

void CParameterRows::Store(Map& alignment, Map& dataCollection) const {
    alignment.clear();
    dataCollection.clear();
    for (const Row& row : m_rows) {
        alignment[row.name] = row.alignment;
        dataCollection[row.name] = row.dataCollection;
    }
}
