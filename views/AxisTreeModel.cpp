/*
 * Turns axis records into tree nodes, one per X, Y or Z record, each with children for the
 * environment and each error type, and maps a clicked entry back to the document's display
 * settings. Build takes records by value, by pointer or from the document, and keeps each record's
 * index in its input. Pick turns a node and child into a Selection, finding the axis slot from the
 * node's label, and Apply writes that selection into the document. ChildOfType inverts the child
 * order, and MenuFor picks a context menu from a label.
 */
#include "views/AxisTreeModel.h"

#include "document/OrvaneDoc.h"

#include <algorithm>

namespace {

// A child's label for rigid and for deflection axes, and the error type it selects.
struct ChildText {
    const char* plain;
    const char* deflection;
    int errorType;
};

// Environment first, then the error types in their order.
const ChildText kChildTexts[CAxisTreeModel::kChildren] = {{"Env.", "Env.", 6},
                                                          {"Linear", "Linear Defl", 0},
                                                          {"Hor. Str.", "Hor Str Defl", 1},
                                                          {"Ver. Str.", "Ver Str Defl", 2},
                                                          {"Roll", "Roll Defl", 3},
                                                          {"Pitch", "Pitch Defl", 4},
                                                          {"Yaw", "Yaw", 5}};

} // namespace

// Takes the records' addresses, so each node's axisIndex is an index into axes.
std::vector<CAxisTreeModel::Node> CAxisTreeModel::Build(const std::vector<CAxisData>& axes) {
    std::vector<const CAxisData*> records;
    for (const CAxisData& axis : axes)
        records.push_back(&axis);
    return Build(records);
}

std::vector<CAxisTreeModel::Node> CAxisTreeModel::Build(const std::vector<const CAxisData*>& axes) {
    std::vector<Node> nodes;
    for (size_t i = 0; i < axes.size(); ++i) {
        const CAxisData& axis = *axes[i];
        const enAxisOfMeasurement aom = axis.GetAOM();
        // Records of any other axis of measurement get no node, but axisIndex keeps the input
        // index i, so later nodes still address their own record.
        if (aom != AOM_X && aom != AOM_Y && aom != AOM_Z)
            continue;
        static const char* const kNames[] = {"X", "Y", "Z"};
        // aom indexes kNames directly, as it also sets the image numbers below.
        const std::string name = kNames[aom];
        const enAxisType type = axis.GetAxisType();
        Node node;
        node.axisIndex = int(i);
        bool deflection = true;
        // A deflection line is named D without its axis, while deflection 1 and 2 keep the axis
        // name; every deflection kind takes the deflection child texts.
        if (type == AT_DEFLECTION_LINE) {
            node.item.label = "D - Axis";
        } else if (type == AT_DEFLECTION_1 || type == AT_DEFLECTION_2) {
            node.item.label = name + " - Axis (defl)";
        } else {
            node.item.label = name + " - Axis";
            deflection = false;
        }
        // The node's image is 1 + aom. The environment child's image is 0, and child c of the
        // others gets 4 + 6 * aom + (c - 1); for an aom of 1 those are 2 and 10..15.
        node.item.image = 1 + aom;
        for (int c = 0; c < kChildren; ++c) {
            const ChildText& text = kChildTexts[c];
            node.children[size_t(c)] = {deflection ? text.deflection : text.plain,
                                        c == 0 ? 0 : 4 + 6 * aom + (c - 1), text.errorType};
        }
        nodes.push_back(node);
    }
    return nodes;
}

std::vector<CAxisTreeModel::Node> CAxisTreeModel::Build(const COrvaneDoc& document) {
    std::vector<const CAxisData*> axes;
    for (int i = 0; i < document.GetAxisCount(); ++i)
        axes.push_back(document.FindAxis(i));
    return Build(axes);
}

std::optional<enAxis> CAxisTreeModel::SlotOfLabel(const std::string& label) {
    static const std::pair<const char*, enAxis> kSlots[] = {
        {"X - Axis", AXIS_X}, {"Y - Axis", AXIS_Y},         {"Z - Axis", AXIS_Z},
        {"D - Axis", AXIS_D}, {"X - Axis (defl)", AXIS_X1}, {"Y - Axis (defl)", AXIS_Y1}};
    // Exact matches only; a label with no entry in the table has no slot.
    for (const auto& [text, slot] : kSlots)
        if (label == text)
            return slot;
    return std::nullopt;
}

std::optional<CAxisTreeModel::Selection> CAxisTreeModel::Pick(const Node& node, int child) {
    Selection selection;
    selection.axisIndex = node.axisIndex;
    // A negative child picks the axis node itself, with no slot and no error type, so Apply only
    // sets the index and the rigid type.
    if (child < 0)
        return selection;
    if (child >= kChildren)
        return std::nullopt;
    selection.slot = SlotOfLabel(node.item.label);
    // A child under a label without a slot selects nothing.
    if (!selection.slot)
        return std::nullopt;
    selection.errorType = node.children[size_t(child)].errorType;
    return selection;
}

void CAxisTreeModel::Apply(const Selection& selection, COrvaneDoc& document) {
    if (selection.slot)
        document.SetDisplayAxisSlot(*selection.slot);
    document.SetDisplayAxisIndex(selection.axisIndex);
    // The display axis type is set to AT_RIGID whatever the node's kind.
    document.SetDisplayAxisType(AT_RIGID);
    if (selection.errorType)
        document.SetDisplayDataType(*selection.errorType);
}

int CAxisTreeModel::ChildOfType(int errorType) {
    // The inverse of kChildTexts' order: type 6 is child 0, a type t below kNoOfDataTypes is child
    // t + 1, and anything else gives -1.
    if (errorType == 6)
        return 0;
    if (errorType >= 0 && errorType < kNoOfDataTypes)
        return errorType + 1;
    return -1;
}

CAxisTreeModel::Menu CAxisTreeModel::MenuFor(const std::string& label) {
    static const char* const kErrorLabels[] = {"Linear",       "Hor. Str.", "Ver. Str.",   "Roll",
                                               "Pitch",        "Yaw",       "Linear Defl", "Hor Str Defl",
                                               "Ver Str Defl", "Roll Defl", "Pitch Defl"};
    // Error-child labels, plain and deflection, get the error menu; "Env." and node labels fall
    // through.
    if (std::any_of(std::begin(kErrorLabels), std::end(kErrorLabels),
                    [&](const char* l) { return label == l; }))
        return Menu::kGraphError;
    // Any other label containing "Axis", as every node label Build makes does, gets the run menu.
    if (label.find("Axis") != std::string::npos)
        return Menu::kGraphRun;
    return Menu::kNone;
}
