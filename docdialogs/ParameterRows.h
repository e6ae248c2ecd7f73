#pragma once

#include <map>
#include <string>
#include <vector>

// The rows of the advanced-parameters list: one controller parameter with its value for data
// collection and for alignment. Names are matched without regard to letter case.
class CParameterRows {
public:
    using Map = std::map<std::string, std::string>;
    struct Row {
        std::string name;
        std::string dataCollection;
        std::string alignment;
    };

    // The alignment map's names first, then the data-collection names it lacks.
    void Load(const Map& alignment, const Map& dataCollection);
    // Replaces the row of that name or appends one; answers its position.
    int AddOrChange(const Row& row);
    void Remove(int row);
    // Both maps emptied and refilled from the rows.
    void Store(Map& alignment, Map& dataCollection) const;

    const std::vector<Row>& Rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
};
