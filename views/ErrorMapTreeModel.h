#pragma once

#include "document/AxisSlot.h"

#include <optional>
#include <string>
#include <vector>

class COrvaneDoc;

// What the tree of the error-map graph lists for a machine type: the root with the machine's name,
// one node per map axis and one item per error component under it, with the display selection
// that picking a component writes.
class CErrorMapTreeModel {
public:
    struct Item {
        std::string label;
        int image = 0;
        int errorType = 0;
    };
    struct Node {
        std::string label;
        int image = 0;
        enAxis slot = AXIS_NONE;
        int axisType = 0; // the display axis type a pick writes
        bool expanded = true;
        std::vector<Item> children;
    };
    struct Tree {
        std::string root;
        std::vector<Node> nodes;
    };

    // The root text: "Vertical CMM (129)", "Horizontal CMM (130)", " (144)".
    static std::string RootText(int machineType);
    static Tree Build(int machineType);
    // The tree of the document's map; empty (no root) without a calculated map.
    static std::optional<Tree> Build(const COrvaneDoc& document);
    // Node and child of the component shown for a slot and error type (W: linear only); none when
    // the tree has no such item.
    static std::optional<std::pair<int, int>> Find(const Tree& tree, enAxis slot, int errorType);
    // Writes the pick of child `child` of node `node` into the document's display selection.
    static void Apply(const Tree& tree, int node, int child, COrvaneDoc& document);
};
