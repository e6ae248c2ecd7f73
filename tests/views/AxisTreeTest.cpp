/*
 * Tests CAxisTreeModel, which turns the document's list of axis records into tree nodes with one
 * child per data kind. Records along no CMM axis get no node. Pick turns a node and a child index
 * into the slot, the record's list position and the error type. Apply writes such a pick into the
 * document's display settings. MenuFor chooses a context menu from a label, and ChildOfType gives
 * the child index for an error type.
 */
#include "views/AxisTreeModel.h"

#include "document/OrvaneDoc.h"

#include <gtest/gtest.h>

namespace {

// A record with only its type and axis set. Labels come from these two, not from the name.
CAxisData Record(enAxisOfMeasurement aom, enAxisType type) {
    CAxisData axis(type, "axis");
    axis.SetAOM(aom);
    return axis;
}

std::vector<std::string> Labels(const CAxisTreeModel::Node& node) {
    std::vector<std::string> labels;
    for (const auto& child : node.children)
        labels.push_back(child.label);
    return labels;
}

} // namespace

TEST(AxisTreeModel, NodesAndChildrenByAxisOfMotionAndType) {
    const auto nodes =
        CAxisTreeModel::Build({Record(AOM_X, AT_RIGID), Record(AOM_Y, AT_DEFLECTION_LINE),
                               Record(AOM_X, AT_DEFLECTION_1), Record(AOM_X, AT_DEFLECTION_2)});
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].item.label, "X - Axis");
    EXPECT_EQ(nodes[1].item.label, "D - Axis");
    EXPECT_EQ(nodes[2].item.label, "X - Axis (defl)");
    EXPECT_EQ(nodes[3].item.label, "X - Axis (defl)");
    EXPECT_EQ(Labels(nodes[1]), (std::vector<std::string>{"Env.", "Linear Defl", "Hor Str Defl",
                                                          "Ver Str Defl", "Roll Defl", "Pitch Defl", "Yaw"}));
    EXPECT_EQ(Labels(nodes[0]),
              (std::vector<std::string>{"Env.", "Linear", "Hor. Str.", "Ver. Str.", "Roll", "Pitch", "Yaw"}));
    // Images: the axis node, then environment and the error types of that axis.
    EXPECT_EQ(nodes[1].item.image, 2);
    EXPECT_EQ(nodes[1].children[0].image, 0);
    EXPECT_EQ(nodes[1].children[1].image, 10);
    EXPECT_EQ(nodes[0].children[6].image, 9);

    // Child 2 is the horizontal straightness child, which gives error type 1, one below its child
    // index because child 0 is the environment.
    const auto pick = CAxisTreeModel::Pick(nodes[1], 2);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->slot, AXIS_D);
    EXPECT_EQ(pick->axisIndex, 1);
    EXPECT_EQ(pick->errorType, 1);
    // Both deflection nodes set X1; their list positions tell them apart.
    EXPECT_EQ(CAxisTreeModel::Pick(nodes[2], 1)->slot, AXIS_X1);
    EXPECT_EQ(CAxisTreeModel::Pick(nodes[3], 1)->axisIndex, 3);
}

// Pick counts list positions over every record, so Z keeps position 1 although it is the only
// node.
TEST(AxisTreeModel, PickGivesTheRecordsListPosition) {
    // A record along no CMM axis has no node, yet the graph and the table count it.
    const auto nodes = CAxisTreeModel::Build({Record(AOM_NONE, AT_RIGID), Record(AOM_Z, AT_RIGID)});
    ASSERT_EQ(nodes.size(), 1u);
    const auto pick = CAxisTreeModel::Pick(nodes[0], 0);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->axisIndex, 1);
    EXPECT_EQ(pick->slot, AXIS_Z);
    // Child 0, the environment, gives error type 6.
    EXPECT_EQ(pick->errorType, 6);

    COrvaneDoc document;
    document.SetDisplayDataType(4);
    document.SetDisplayAxisSlot(AXIS_Y);
    // Picking the node itself changes only the display axis.
    CAxisTreeModel::Apply(*CAxisTreeModel::Pick(nodes[0], -1), document);
    EXPECT_EQ(document.GetDisplayAxisIndex(), 1);
    EXPECT_EQ(document.GetDisplayDataType(), 4);
    EXPECT_EQ(document.GetDisplayAxisSlot(), AXIS_Y);
    EXPECT_EQ(document.GetDisplayAxisType(), AT_RIGID);
}

TEST(AxisTreeModel, ChildUnderANodeWithoutSlotChangesNothing) {
    const auto nodes = CAxisTreeModel::Build({Record(AOM_Z, AT_DEFLECTION_1)});
    EXPECT_EQ(nodes[0].item.label, "Z - Axis (defl)");
    // A deflection 1 record on Z gets no slot, so picking its children gives nothing.
    EXPECT_FALSE(CAxisTreeModel::Pick(nodes[0], 3));
}

TEST(AxisTreeModel, ContextMenuByLabel) {
    using Menu = CAxisTreeModel::Menu;
    // Error-type labels open the error graph menu, and axis labels open the run graph menu. The
    // environment child and an empty label have no menu.
    const std::pair<const char*, Menu> cases[] = {{"Linear", Menu::kGraphError},
                                                  {"Yaw", Menu::kGraphError},
                                                  {"Pitch Defl", Menu::kGraphError},
                                                  {"Hor Str Defl", Menu::kGraphError},
                                                  {"X - Axis", Menu::kGraphRun},
                                                  {"D - Axis", Menu::kGraphRun},
                                                  {"Y - Axis (defl)", Menu::kGraphRun},
                                                  {"Env.", Menu::kNone},
                                                  {"", Menu::kNone}};
    for (const auto& [label, menu] : cases)
        EXPECT_EQ(CAxisTreeModel::MenuFor(label), menu) << label;
    // Types 0 to 5 map to child index plus one and type 6 to child 0. Type 7 has no child and
    // gives −1.
    EXPECT_EQ(CAxisTreeModel::ChildOfType(6), 0);
    EXPECT_EQ(CAxisTreeModel::ChildOfType(5), 6);
    EXPECT_EQ(CAxisTreeModel::ChildOfType(7), -1);
}
