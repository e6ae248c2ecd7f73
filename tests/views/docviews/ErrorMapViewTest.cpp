/*
 * Tests the error-map tree model, which builds nodes and children per machine type, and the graph
 * error-map view on FakeMapDocument, whose map results, failures and questions the test sets
 * directly. The fixture routes message boxes to a scripted prompt, so each box the view raises is
 * recorded rather than shown. The view tests show that only user clicks change the document's
 * display selection and that a hint's tree rebuild is deferred to the event loop. They also show
 * that the tail command needs a calculated map and that a failed recomputation is reported once,
 * after painting.
 */
#include "views/ErrorMapTreeModel.h"
#include "views/GraphViewErrorMap.h"
#include "views/OrvaneViewGraphErrorMap.h"
#include "views/StandaloneViewHost.h"
#include "views/TreeViewErrorMap.h"

#include "app/CommandIds.h"
#include "document/UpdateHints.h"
#include "framework/core/AppContext.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/ScriptedPrompt.h"
#include "framework/qt/CommandUi.h"
#include "tests/views/docviews/FakeErrorMap.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Collects the labels of a node's children in order.
std::vector<std::string> Labels(const CErrorMapTreeModel::Node& node) {
    std::vector<std::string> labels;
    for (const auto& c : node.children)
        labels.push_back(c.label);
    return labels;
}

// Shortens each node label to its first letter. For slots from AXIS_X1 on, it appends 1 or 2 by
// parity, so slot AXIS_X1 gives a 1 and the slot after it a 2.
std::vector<std::string> NodeLabels(const CErrorMapTreeModel::Tree& tree) {
    std::vector<std::string> labels;
    for (const auto& n : tree.nodes)
        labels.push_back(n.label.substr(0, 1) +
                         (n.slot >= AXIS_X1 ? std::to_string((n.slot - AXIS_X1) % 2 + 1) : ""));
    return labels;
}

} // namespace

TEST(ErrorMapTree, NodesFollowTheMachineType) {
    using V = std::vector<std::string>;
    struct Case {
        int type;
        const char* root;
        V nodes;
        V dChildren;
    };
    // Types 129 and 130 differ only in the D node's last two children. Type 272 adds two extra
    // lines under X and Y and has six D children. Type 144 has no D node, so its empty D list is
    // never compared.
    const Case cases[] = {
        {129,
         "Vertical CMM (129)",
         {"X", "Y", "Z", "D", "W"},
         {"Linear", "Hor. Str.", "Ver. Str.", "Roll", "Pitch"}},
        {130,
         "Horizontal CMM (130)",
         {"X", "Y", "Z", "D", "W"},
         {"Linear", "Hor. Str.", "Ver. Str.", "Pitch", "Yaw"}},
        {272,
         " (272)",
         {"X", "X1", "X2", "Y", "Y1", "Y2", "Z", "D", "W"},
         {"Linear", "Hor. Str.", "Ver. Str.", "Roll", "Pitch", "Yaw"}},
        {144, " (144)", {"X", "Y", "Z", "W"}, {}},
    };
    for (const Case& c : cases) {
        const CErrorMapTreeModel::Tree tree = CErrorMapTreeModel::Build(c.type);
        EXPECT_EQ(tree.root, c.root);
        EXPECT_EQ(NodeLabels(tree), c.nodes) << c.type;
        for (const auto& node : tree.nodes) {
            if (node.slot == AXIS_D) {
                EXPECT_EQ(Labels(node), c.dChildren) << c.type;
            }
            if (node.slot == AXIS_W) {
                // The W node keeps its full label and has the single linear child for every type
                // listed.
                EXPECT_EQ(node.label, "W- Axis");
                EXPECT_EQ(Labels(node), V{"Linear"});
            }
            // The extra lines of the column machine start collapsed.
            EXPECT_EQ(node.expanded, node.slot < AXIS_X1) << node.label;
        }
    }
    // The column machine's D yaw selects D yaw; W selects its only item for any type.
    const auto tree = CErrorMapTreeModel::Build(272);
    // Find returns the node and child indices as a pair, or nothing when the type has no such
    // item.
    const auto dYaw = CErrorMapTreeModel::Find(tree, AXIS_D, DT_YAW);
    ASSERT_TRUE(dYaw);
    EXPECT_EQ(tree.nodes[size_t(dYaw->first)].children[size_t(dYaw->second)].errorType, DT_YAW);
    // W holds a single item, so a pitch request on W still succeeds.
    EXPECT_TRUE(CErrorMapTreeModel::Find(tree, AXIS_W, DT_PITCH));
    EXPECT_FALSE(CErrorMapTreeModel::Find(CErrorMapTreeModel::Build(129), AXIS_D, DT_YAW));
}

class ErrorMapView : public ::testing::Test {
protected:
    // The scoped context installs the scripted prompt for the test's duration, so fw::MessageBox
    // calls land in prompt.Calls(). The map is calculated for type 129 with five linear X values
    // whose last three repeat; the tail test cuts these to three.
    void SetUp() override {
        context.prompt = &prompt;
        scope = std::make_unique<fw::ScopedContext>(context);
        fake.map->Set(129, true, {0.001, 0.002, 0.003, 0.003, 0.003});
        fake.doc->SetDisplayAxisSlot(AXIS_X);
        fake.doc->SetDisplayDataType(DT_LINEAR);
    }
    FakeMapDocument fake;
    CStandaloneViewHost host;
    fw::ScriptedPrompt prompt;
    fw::AppContext context;
    // Declared after context and prompt, so it is destroyed before them.
    std::unique_ptr<fw::ScopedContext> scope;
};

TEST_F(ErrorMapView, TheTreePaneShowsTheWholeRootTextAtTheDefaultWidth) {
    // The tree pane opens at the stored width of 120, and the root row must still fit without a
    // horizontal scroll bar.
    host.AppData().SetGraphTreeWidth(120);
    COrvaneViewGraphErrorMap view(*fake.doc, host);
    fake.doc->AddView(&view);
    view.resize(900, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CTreeViewErrorMap& tree = *view.Tree();
    ASSERT_NE(tree.RootItem(), nullptr);
    ASSERT_EQ(tree.RootItem()->text(0), "Vertical CMM (129)");
    QApplication::processEvents();
    const QRect text = tree.visualItemRect(tree.RootItem());
    EXPECT_LE(text.right(), tree.viewport()->width()) << "the root row fits the pane";
    EXPECT_EQ(tree.horizontalScrollBar()->maximum(), 0);
    fake.doc->RemoveView(&view);
}

TEST_F(ErrorMapView, ClickSelectsAComponentButProgramSelectionsChangeNothing) {
    COrvaneViewGraphErrorMap view(*fake.doc, host);
    // As the main frame does with its current view.
    fake.doc->AddView(&view);
    view.resize(900, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CTreeViewErrorMap& tree = *view.Tree();
    ASSERT_NE(tree.RootItem(), nullptr);
    EXPECT_EQ(tree.RootItem()->text(0), "Vertical CMM (129)");
    EXPECT_EQ(tree.currentItem(), tree.Item(0, 0)); // the document's X linear

    // The program selects Z roll: the document keeps X linear.
    tree.setCurrentItem(tree.Item(2, 3));
    EXPECT_EQ(fake.doc->GetDisplayAxisSlot(), AXIS_X);
    EXPECT_EQ(fake.doc->GetDisplayDataType(), DT_LINEAR);

    // A click on Y pitch selects it; the rebuild the hint asks for runs after the handling.
    tree.scrollToItem(tree.Item(1, 4));
    const QRect at = tree.visualItemRect(tree.Item(1, 4));
    // The click goes to the viewport at the item's centre after the item is scrolled into view, so
    // the tree handles it as a mouse selection.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(fake.doc->GetDisplayAxisSlot(), AXIS_Y);
    EXPECT_EQ(fake.doc->GetDisplayDataType(), DT_PITCH);
    EXPECT_EQ(fake.doc->GetDisplayAxisType(), AT_RIGID);
    // The click handler writes the document and only marks a rebuild. processEvents runs the
    // rebuild, after which the current item is still Y pitch and the plot follows the new axis and
    // component.
    EXPECT_TRUE(tree.RebuildPending());
    QApplication::processEvents();
    EXPECT_FALSE(tree.RebuildPending());
    EXPECT_EQ(tree.currentItem(), tree.Item(1, 4));
    EXPECT_EQ(view.Plot()->MapAxis(), AXIS_Y);
    EXPECT_EQ(view.Plot()->Component(), DT_PITCH);

    // The D node's items write axis type 1.
    tree.scrollToItem(tree.Item(3, 1));
    // Node 3 is D and child 1 is its horizontal straightness. Choosing it sets the axis type to
    // AT_DEFLECTION, while Y pitch above kept AT_RIGID.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.Item(3, 1)).center());
    EXPECT_EQ(fake.doc->GetDisplayAxisSlot(), AXIS_D);
    EXPECT_EQ(fake.doc->GetDisplayAxisType(), AT_DEFLECTION);
    EXPECT_EQ(fake.doc->GetDisplayDataType(), DT_HOR_STRAIGHTNESS);
    QApplication::processEvents();
    fake.doc->RemoveView(&view);
}

TEST_F(ErrorMapView, TheTailCommandCutsRepeatsOnlyWithACalculatedMap) {
    CGraphViewErrorMap plot(*fake.doc, host);
    plot.SetDisplay(AXIS_X, DT_LINEAR);
    std::vector<double> data;
    // While the map is calculated and no truncation is set, GetCurrData returns 1 with all five
    // stored values.
    ASSERT_EQ(plot.GetCurrData(data), 1);
    EXPECT_EQ(data.size(), 5u);
    fw::qt::CommandUi ui(cmd::kTruncateTail);
    ASSERT_TRUE(plot.OnUpdateCommand(ui));
    EXPECT_TRUE(ui.Enabled());
    EXPECT_FALSE(ui.Checked());
    // With truncation 1, the two repeats of 0.003 after the first one are dropped.
    ASSERT_TRUE(plot.OnCommand(cmd::kTruncateTail));
    EXPECT_EQ(fake.doc->GetEMTruncation(), 1);
    ASSERT_EQ(plot.GetCurrData(data), 1);
    EXPECT_EQ(data, (std::vector<double>{0.001, 0.002, 0.003}));

    // Once the map is not calculated, the command is both disabled and unchecked.
    fake.map->Set(129, false);
    fw::qt::CommandUi off(cmd::kTruncateTail);
    plot.OnUpdateCommand(off);
    EXPECT_FALSE(off.Enabled());
    EXPECT_FALSE(off.Checked());
}

TEST_F(ErrorMapView, EachMapStateShowsItsOwnText) {
    CGraphViewErrorMap plot(*fake.doc, host);
    plot.resize(700, 400);
    plot.SetDisplay(AXIS_X, DT_LINEAR);
    // grab() renders the widget, and the state text is read after each render. A calculated map
    // with a non-zero increment shows no text, and a zero X increment shows kNoData.
    plot.grab();
    EXPECT_EQ(plot.StateText(), "");
    fake.map->increment = 0.0;
    plot.grab();
    EXPECT_EQ(plot.StateText(), CGraphViewErrorMap::kNoData);
    fake.map->Set(129, false);
    plot.grab();
    // It says how to make the map as well.
    EXPECT_EQ(plot.StateText(), "Errormap data not calculated... Calculate it with F9.");
}

TEST_F(ErrorMapView, AFailingRecomputationIsShownOnceAfterThePaint) {
    CGraphViewErrorMap plot(*fake.doc, host);
    plot.resize(700, 400);
    // A modified flag of 1 makes the view recompute the map on the hint, and the fake then fails
    // with the set message.
    fake.map->SetModifiedFlag(1);
    fake.map->failure = "The X-axis is incomplete.";
    plot.OnUpdate(nullptr, hint::kDisplaySelection);
    EXPECT_GE(fake.map->computations, 1);
    EXPECT_TRUE(prompt.Calls().empty());
    plot.grab();
    EXPECT_TRUE(prompt.Calls().empty()) << "no box inside the paint";
    // The failure box appears only once the event loop runs, and it carries the stop-icon style.
    QApplication::processEvents();
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, "The X-axis is incomplete.");
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONHAND, unsigned(fw::MB_ICONHAND));

    // The same failure on the next hint is not shown again; a success and a new failure are.
    plot.OnUpdate(nullptr, hint::kErrorMapComputed);
    plot.grab();
    QApplication::processEvents();
    // The identical failure after the next hint raises no second box. GetCurrData returns 0 while
    // the computation stands failed.
    EXPECT_EQ(prompt.Calls().size(), 1u);
    std::vector<double> data;
    EXPECT_EQ(plot.GetCurrData(data), 0);
    fake.map->failure.clear();
    plot.OnUpdate(nullptr, hint::kErrorMapComputed);
    EXPECT_EQ(plot.GetCurrData(data), 1);
    fake.map->SetModifiedFlag(1);
    fake.map->failure = "The X-axis is incomplete.";
    // After a success, the same failure text counts as new and is shown again, bringing the count
    // to 2.
    plot.OnUpdate(nullptr, hint::kErrorMapComputed);
    plot.grab();
    QApplication::processEvents();
    EXPECT_EQ(prompt.Calls().size(), 2u);

    // A question of the computation still reaches the operator at once.
    fake.map->SetModifiedFlag(1);
    fake.map->question = "Continue anyway?";
    // The yes answer is queued before the hint because the question is asked inside the
    // computation itself, not deferred like the failure box.
    prompt.QueueAnswer(fw::IDYES);
    plot.OnUpdate(nullptr, hint::kErrorMapComputed);
    ASSERT_EQ(prompt.Calls().size(), 3u);
    EXPECT_EQ(prompt.Calls()[2].text, "Continue anyway?");
}
