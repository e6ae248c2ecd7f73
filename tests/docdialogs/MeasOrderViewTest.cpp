/*
 * Tests the measurement-order view in its two modes. ConfigureAssignOrder takes a calibration
 * template, numbers each axis's six measurement types in list order, and lists them; DropRows
 * moves rows and rewrites those numbers to match. ConfigureSelect instead reads a document, shows
 * per-pair counts, and preselects a pair. Each choice is reported as a kMeasOrderSelection message
 * to the data page that a callback supplies.
 */
#include "DialogDriver.h"

#include "docdialogs/ViewMeasOrder.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/OrvaneDoc.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"

#include <algorithm>

using namespace dialog_driver;

namespace {

// Three rigid axes in Y, Z, X order. The default order follows this list, six types per axis.
CCmmCalibrationTemplate Model0YZX() {
    CCmmCalibrationTemplate calTemplate;
    for (const char* name : {"Y - Axis", "Z - Axis", "X - Axis"})
        calTemplate.GetAxisList().emplace_back(AT_RIGID, name);
    calTemplate.SetCompModels(0, 1);
    return calTemplate;
}

QStringList Rows(QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0);
    return rows;
}

// After a drop, the 18 measurement indexes must form 0 to 17 with none repeated or missing. A
// fresh view built from the template must also list the rows in the same order, which ties the
// stored indexes to the rows shown.
void ExpectOrderDownTheList(const CCmmCalibrationTemplate& calTemplate, QTreeWidget* list) {
    std::vector<uint32_t> seen;
    for (const CAxisData& axis : calTemplate.GetAxisList())
        for (int t = 0; t < 6; ++t)
            seen.push_back(axis.GetMeasIndex(t));
    std::sort(seen.begin(), seen.end());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], i);
    CViewMeasOrder again;
    // The second view works on a copy, so any rewriting it does leaves the checked template as it
    // was.
    CCmmCalibrationTemplate copy = calTemplate;
    again.ConfigureAssignOrder(&copy);
    EXPECT_EQ(Rows(again.List()), Rows(list));
}

} // namespace

// 3 axes times 6 types gives 18 rows. X is third, so its roll index is 2 * 6 + 5 = 17.
TEST(ViewMeasOrder, AssignsTheDefaultOrderAndListsIt) {
    CCmmCalibrationTemplate calTemplate = Model0YZX();
    CViewMeasOrder view;
    view.resize(300, 400);
    Show(&view);
    view.ConfigureAssignOrder(&calTemplate);
    const QStringList rows = Rows(view.List());
    ASSERT_EQ(rows.size(), 18);
    EXPECT_EQ(rows.mid(0, 6),
              (QStringList{"Y - Axis Linear", "Y - Axis Pitch", "Y - Axis Yaw", "Y - Axis Straightness Ver",
                           "Y - Axis Straightness Hor", "Y - Axis Roll"}));
    EXPECT_EQ(rows[6], "Z - Axis Linear");
    EXPECT_EQ(rows[12], "X - Axis Linear");
    EXPECT_EQ(calTemplate.GetAxisList()[2].GetMeasIndex(DT_ROLL), 17u);

    // Without a window the order is still assigned.
    CCmmCalibrationTemplate unshown = Model0YZX();
    CViewMeasOrder hidden;
    hidden.ConfigureAssignOrder(&unshown);
    // The order is assigned without a shown window too: Z is the second axis, so its linear index
    // is 1 * 6 + 0 = 6.
    EXPECT_EQ(unshown.GetAxisList()[1].GetMeasIndex(DT_LINEAR), 6u);
}

TEST(ViewMeasOrder, DroppedRowsRewriteTheOrder) {
    CCmmCalibrationTemplate calTemplate = Model0YZX();
    CViewMeasOrder view;
    view.resize(300, 600);
    Show(&view);
    view.ConfigureAssignOrder(&calTemplate);
    QTreeWidget* list = view.List();

    list->topLevelItem(0)->setSelected(true);
    // Row 0 dropped at position 3 ends up at index 2, because removing it first shifts the later
    // rows up. Its selection moves with it and its stored index becomes 2.
    view.DropRows({0}, 3);
    EXPECT_EQ(list->topLevelItem(2)->text(0), "Y - Axis Linear");
    EXPECT_TRUE(list->topLevelItem(2)->isSelected());
    EXPECT_EQ(calTemplate.GetAxisList()[0].GetMeasIndex(DT_LINEAR), 2u);
    ExpectOrderDownTheList(calTemplate, list);

    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(4)->setSelected(true);
    const QString first = list->topLevelItem(1)->text(0), second = list->topLevelItem(4)->text(0);
    // A target of -1 appends at the end: the selected rows 1 and 4 land at 16 and 17 and keep
    // their relative order.
    view.DropRows({1, 4}, -1);
    EXPECT_EQ(list->topLevelItem(16)->text(0), first);
    EXPECT_EQ(list->topLevelItem(17)->text(0), second);
    ExpectOrderDownTheList(calTemplate, list);
}

// Both runs need 10 steps. Linear completes both runs and pitch only run 0, so column 1 reads 2, 1
// and 0 for linear, pitch and yaw. Preselection lands on pitch, the first row not done in both
// runs.
TEST(ViewMeasOrder, SelectionPreselectsAndReportsThePairToTheDataPage) {
    COrvaneDoc document;
    CAxisData x(AT_RIGID, "X - Axis");
    x.SetAOM(AOM_X);
    const int order[] = {DT_LINEAR, DT_PITCH, DT_YAW, DT_VER_STRAIGHTNESS, DT_HOR_STRAIGHTNESS, DT_ROLL};
    for (int i = 0; i < 6; ++i)
        x.SetMeasIndex(order[i], uint32_t(i));
    for (int run = 0; run < 2; ++run) {
        x.SetRequiredSteps(run, 10);
        x.SetCompletedSteps(run, 10, DT_LINEAR);
    }
    x.SetCompletedSteps(0, 10, DT_PITCH);
    document.AddTailAxisData(&x, false);

    fw::RecordingMessageSink page;
    CViewMeasOrder view;
    view.resize(300, 300);
    Show(&view);
    view.SetDocument(&document);
    view.SetDataPage([&page] { return &page; });
    view.ConfigureSelect();
    QTreeWidget* list = view.List();
    ASSERT_EQ(list->topLevelItemCount(), 6);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "2");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "1");
    EXPECT_EQ(list->topLevelItem(2)->text(1), "0");
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    // Preselection alone sends exactly one message; wParam carries the data type and the payload
    // carries the axis.
    ASSERT_EQ(page.Count(fw::msg::kMeasOrderSelection), 1u);
    const fw::Message message = page.Records()[0].message;
    EXPECT_EQ(message.wParam, DT_PITCH);
    const CAxisData* axis = fw::msg::Get<fw::msg::kMeasOrderSelection>(message);
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->GetAxisName(), "X - Axis");
    EXPECT_EQ(view.GetSelectedDataType(), DT_PITCH);

    ClickRow(list, 2);
    EXPECT_EQ(view.GetSelectedDataType(), DT_YAW);
    EXPECT_EQ(page.Count(fw::msg::kMeasOrderSelection), 2u);
    EXPECT_EQ(page.Records()[1].message.wParam, DT_YAW);

    // After a run of the pair chosen, the list shows it again chosen rather than the pair to
    // continue with.
    view.ConfigureSelect(true);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2));
    EXPECT_EQ(view.GetSelectedDataType(), DT_YAW);
    ASSERT_EQ(page.Count(fw::msg::kMeasOrderSelection), 3u);
    EXPECT_EQ(page.Records()[2].message.wParam, DT_YAW);
    view.ConfigureSelect();
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1)) << "without keeping: the pair to continue with";

    // No data page open: the choice is kept, nothing is sent.
    view.SetDataPage([] { return static_cast<fw::MessageSink*>(nullptr); });
    ClickRow(list, 0);
    EXPECT_EQ(view.GetSelectedDataType(), DT_LINEAR);
    EXPECT_EQ(page.Count(fw::msg::kMeasOrderSelection), 4u);
}
