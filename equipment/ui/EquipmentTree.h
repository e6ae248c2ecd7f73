#pragma once

#include <string>
#include <vector>

// What the Equipment Manager's tree shows: the categories (CMM, lasers, levels) with the
// equipment types under them. The offline devices appear only when the settings make them
// available.
class CEquipmentTree {
public:
    struct Node {
        std::string label;
        int type = 0; // 0 for a category
        std::vector<Node> children;
    };
    static std::vector<Node> Build(bool offlineAvailable);
};
