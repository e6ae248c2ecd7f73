/*
 * Builds the error-map tree from the map's machine type and turns a pick in it into the document's
 * display selection. Build lists a node per map axis, with component children and image indices
 * for CErrorMapTreeImages. Find goes the other way, from a slot and error type to a node and
 * child. Apply writes a node and child back as axis type, slot and error type.
 */
#include "views/ErrorMapTreeModel.h"

#include "document/OrvaneDoc.h"
#include "errormap/ErrorMap.h"
#include "framework/core/Format.h"

namespace {

constexpr int kMachineWithColumns = 272;
const char* const kLabels[] = {"Linear", "Hor. Str.", "Ver. Str.", "Roll", "Pitch", "Yaw"};

// Each pair gives a child's error type, which also picks its label, and its image index.
CErrorMapTreeModel::Node MakeNode(const char* label, int image, enAxis slot, int axisType,
                                  std::initializer_list<std::pair<int, int>> children, bool expanded = true) {
    CErrorMapTreeModel::Node node;
    node.label = label;
    node.image = image;
    node.slot = slot;
    node.axisType = axisType;
    node.expanded = expanded;
    for (auto [type, image] : children)
        node.children.push_back({kLabels[type], image, type});
    return node;
}

// The six components with images first, first + 1, ...
CErrorMapTreeModel::Node SixNode(const char* label, int image, enAxis slot, int first, int step,
                                 bool expanded = true) {
    return MakeNode(label, image, slot, 0,
                    {{0, first},
                     {1, first + step},
                     {2, first + 2 * step},
                     {3, first + 3 * step},
                     {4, first + 4 * step},
                     {5, first + 5 * step}},
                    expanded);
}

} // namespace

std::string CErrorMapTreeModel::RootText(int machineType) {
    // Bit 0 names a vertical CMM ahead of bit 1 for a horizontal one: type 1 gives 'Vertical CMM
    // (1)'. A type with neither bit gets an empty name before the number.
    const char* name = (machineType & 1) ? "Vertical CMM" : (machineType & 2) ? "Horizontal CMM" : "";
    return fw::Format("%s (%i)", name, machineType);
}

CErrorMapTreeModel::Tree CErrorMapTreeModel::Build(int machineType) {
    Tree tree;
    tree.root = RootText(machineType);
    const bool columns = machineType == kMachineWithColumns;
    std::vector<Node>& n = tree.nodes;
    n.push_back(SixNode("X - Axis", 2, AXIS_X, 7, 1));
    // Only the machine type equal to kMachineWithColumns gets the collapsed X1/X2 and Y1/Y2 nodes.
    // All six of their children share image 25 because the step is 0.
    if (columns) {
        n.push_back(SixNode("X - Axis", 5, AXIS_X1, 25, 0, false));
        n.push_back(SixNode("X - Axis", 5, AXIS_X2, 25, 0, false));
    }
    n.push_back(SixNode("Y - Axis", 3, AXIS_Y, 13, 1));
    if (columns) {
        n.push_back(SixNode("Y - Axis", 5, AXIS_Y1, 25, 0, false));
        n.push_back(SixNode("Y - Axis", 5, AXIS_Y2, 25, 0, false));
    }
    n.push_back(SixNode("Z - Axis", 4, AXIS_Z, 19, 1));
    // With columns, the D node has six children, with yaw reusing Z's yaw image 24. With bit 0 it
    // has five children without yaw, and with bit 1 five without roll. With neither bit there is
    // no D node.
    if (columns)
        n.push_back(
            MakeNode("D - Axis", 5, AXIS_D, 1, {{0, 25}, {1, 26}, {2, 27}, {3, 28}, {4, 29}, {5, 24}}));
    else if (machineType & 1)
        n.push_back(MakeNode("D - Axis", 5, AXIS_D, 1, {{0, 25}, {1, 26}, {2, 27}, {3, 28}, {4, 29}}));
    else if (machineType & 2)
        n.push_back(MakeNode("D - Axis", 5, AXIS_D, 1, {{0, 30}, {1, 31}, {2, 32}, {4, 33}, {5, 34}}));
    n.push_back(MakeNode("W- Axis", 6, AXIS_W, 1, {{0, 35}}));
    return tree;
}

std::optional<CErrorMapTreeModel::Tree> CErrorMapTreeModel::Build(const COrvaneDoc& document) {
    const CErrorMap* map = document.GetErrorMap();
    if (!map || !map->IsCalculated())
        return std::nullopt;
    return Build(map->GetMachineType());
}

std::optional<std::pair<int, int>> CErrorMapTreeModel::Find(const Tree& tree, enAxis slot, int errorType) {
    // The W node has only a linear child, so any error type finds it.
    if (slot == AXIS_W)
        errorType = 0;
    // The first node with the slot wins. The result is nullopt when the slot has no node or the
    // node lacks the type, for example roll under the horizontal arm's D node.
    for (size_t n = 0; n < tree.nodes.size(); ++n) {
        if (tree.nodes[n].slot != slot)
            continue;
        const std::vector<Item>& children = tree.nodes[n].children;
        for (size_t c = 0; c < children.size(); ++c)
            if (children[c].errorType == errorType)
                return std::pair<int, int>(int(n), int(c));
    }
    return std::nullopt;
}

void CErrorMapTreeModel::Apply(const Tree& tree, int node, int child, COrvaneDoc& document) {
    // Out-of-range picks change nothing in the document.
    if (node < 0 || node >= int(tree.nodes.size()))
        return;
    const Node& n = tree.nodes[size_t(node)];
    if (child < 0 || child >= int(n.children.size()))
        return;
    document.SetDisplayAxisType(enAxisType(n.axisType));
    document.SetDisplayAxisSlot(n.slot);
    document.SetDisplayDataType(n.children[size_t(child)].errorType);
}
