#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CEquipmentMgr;

// The property list of the Equipment Manager: how the selected type is attached and what its
// driver says of itself. A type that is not in its slot is described by a driver made just for
// its texts, which touches no hardware and is deleted at once.
class CEquipmentProperties {
public:
    using Row = std::pair<std::string, std::string>;

    struct Result {
        std::vector<Row> rows;
        std::string systemStatus; // the driver's status text, empty without a driver
    };

    // The rows of the type; the first is ("Connection", how it is attached).
    static Result Collect(const CEquipmentMgr& mgr, int type);
    // That first row alone, from the manager and the driver's port without a word to the device
    // (none for a category or no selection): it shows before the device's own texts are read.
    static std::optional<Row> ConnectionRow(const CEquipmentMgr& mgr, int type);
    // The connection text of the type, connected on port (0: not connected).
    static std::string ConnectionText(int type, unsigned port);
    // The rows of a driver's "Property:\tValue" lines, up to the first line that has no colon
    // after its first character.
    static std::vector<Row> ParseInfo(const std::string& text);
};
