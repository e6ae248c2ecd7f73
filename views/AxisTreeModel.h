#pragma once

#include "document/AxisData.h"
#include "document/AxisSlot.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class COrvaneDoc;

// What the axis tree of the measured-data graph shows and what picking in it means: one node per
// axis record (by its axis of motion and axis type) with seven error-type children, the display
// selection that a pick writes, and which context menu an item opens.
class CAxisTreeModel {
public:
    static constexpr int kChildren = 7; // environment, then error types 0..5

    struct Item {
        std::string label;
        int image = 0;
        int errorType = -1; // children only: 6 environment, 0..5
    };
    struct Node {
        int axisIndex = 0; // position of the record in the document's list
        Item item;
        std::array<Item, kChildren> children;
    };
    // The display selection a pick writes; slot and error type stay as they are when empty.
    struct Selection {
        int axisIndex = 0;
        std::optional<enAxis> slot;
        std::optional<int> errorType;
    };
    enum class Menu { kNone, kGraphError, kGraphRun };

    // The nodes of the records, in document order; a record along no CMM axis gets none.
    static std::vector<Node> Build(const std::vector<CAxisData>& axes);
    // Reads the document's records where they lie: a record copied holds all its steps.
    static std::vector<Node> Build(const COrvaneDoc& document);
    // Picking child (0..6) of the node, or the node itself (child -1); nothing for a child under a
    // node whose label has no axis slot.
    static std::optional<Selection> Pick(const Node& node, int child);
    // Writes a pick into the document's display selection (axis type 0 always).
    static void Apply(const Selection& selection, COrvaneDoc& document);
    // The child shown for an error type (6 environment, 0..5); -1 for any other.
    static int ChildOfType(int errorType);
    static Menu MenuFor(const std::string& label);
    static std::optional<enAxis> SlotOfLabel(const std::string& label);

private:
    static std::vector<Node> Build(const std::vector<const CAxisData*>& axes);
};
