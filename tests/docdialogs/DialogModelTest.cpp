/*
 * Tests the dialogs' models without widgets. The measurement-order rows are built from the axes'
 * measurement indexes, then moved and renumbered. Grid cell keys are checked, as are the
 * template-against-CMM comparison texts and verdict and the merge of two parameter maps. Model0YZX
 * lists its three rigid axes as Y, Z, X, so the rows can be seen following the list's order rather
 * than the axis letters.
 */
#include "docdialogs/GridCellEdit.h"
#include "docdialogs/MeasOrderRows.h"
#include "docdialogs/ParameterRows.h"
#include "docdialogs/TemplateComparison.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/MeasurementOrder.h"

#include <gtest/gtest.h>

namespace {

CCmmCalibrationTemplate Model0YZX() {
    CCmmCalibrationTemplate calTemplate;
    for (const char* name : {"Y - Axis", "Z - Axis", "X - Axis"})
        calTemplate.GetAxisList().emplace_back(AT_RIGID, name);
    calTemplate.SetCompModels(0, 1);
    return calTemplate;
}

std::vector<std::string> Texts(const std::vector<MeasOrderRows::Row>& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows)
        texts.push_back(row.text);
    return texts;
}

// Six rows per axis, and each row's position must equal the index its axis holds for that row's
// type: the order numbers from 0 without gaps.
void ExpectIndexesDownTheList(const std::vector<CAxisData>& axes) {
    const auto rows = MeasOrderRows::Ordered(axes);
    ASSERT_EQ(rows.size(), axes.size() * 6);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(axes[rows[i].axis].GetMeasIndex(rows[i].type), i);
}

} // namespace

TEST(MeasOrderRows, DefaultOrderOfModel0) {
    CCmmCalibrationTemplate calTemplate = Model0YZX();
    ASSERT_TRUE(AssignDefaultMeasOrder(calTemplate));
    const auto rows = MeasOrderRows::Ordered(calTemplate.GetAxisList());
    // Three axes with six rows each.
    ASSERT_EQ(rows.size(), 18u);
    const std::vector<std::string> first = {
        "Y - Axis Linear",           "Y - Axis Pitch", "Y - Axis Yaw",   "Y - Axis Straightness Ver",
        "Y - Axis Straightness Hor", "Y - Axis Roll",  "Z - Axis Linear"};
    const std::vector<std::string> texts = Texts(rows);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 7), first);
    // X is third in the list, so its rows start at 12, the row's axis is 2, and the last row, 17,
    // is its roll.
    EXPECT_EQ(rows[12].text, "X - Axis Linear");
    EXPECT_EQ(rows[12].axis, 2);
    EXPECT_EQ(rows[17].type, DT_ROLL);
}

TEST(MeasOrderRows, TextsOfHiddenLines) {
    const struct {
        enAxisType type;
        const char* text;
    } cases[] = {{AT_RIGID, "Y - Axis Pitch"},
                 {AT_DEFLECTION_LINE, "Y - Axis Pitch (Deflection)"},
                 {AT_DEFLECTION_1, "Y - Axis Pitch (Deflection 1)"},
                 {AT_DEFLECTION_2, "Y - Axis Pitch (Deflection 2)"}};
    for (const auto& c : cases)
        EXPECT_EQ(MeasOrderRows::PairText(CAxisData(c.type, "Y - Axis"), DT_PITCH), c.text);
}

TEST(MeasOrderRows, DuplicateAndMissingIndexesGiveNoRow) {
    std::vector<CAxisData> axes(2, CAxisData(AT_RIGID, "X - Axis"));
    // Axis 0 carries 0..5; axis 1 all 0 except yaw 20 (beyond the rows).
    for (int t = 0; t < 6; ++t)
        axes[0].SetMeasIndex(t, uint32_t(t));
    // Axis 1 keeps index 0 for five types, repeating axis 0's first row, and its yaw points past
    // the twelve possible rows; none of these yields a row.
    axes[1].SetMeasIndex(DT_YAW, 20);
    const auto rows = MeasOrderRows::Ordered(axes);
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows)
        EXPECT_EQ(row.axis, 0);
}

TEST(MeasOrderRows, DropsRenumberWithoutGaps) {
    CCmmCalibrationTemplate calTemplate = Model0YZX();
    AssignDefaultMeasOrder(calTemplate);
    auto& axes = calTemplate.GetAxisList();
    const struct {
        std::vector<int> selected;
        int drop;
        std::vector<int> at;
        const char* firstMoved;
    } cases[] = {
        {{0}, 3, {2}, "Y - Axis Linear"},    // taken from above: lands before the old row 3
        {{5}, 1, {1}, nullptr},              // moved upwards
        {{4}, 4, {4}, nullptr},              // onto itself
        {{2}, -1, {17}, nullptr},            // below the last row
        {{1, 3, 17}, 0, {0, 1, 2}, nullptr}, // several, in their order
        {{0, 1}, 10, {8, 9}, nullptr},
    };
    for (const auto& c : cases) {
        // Rows are rebuilt from the axes each time, so every case starts from the order the
        // previous case renumbered.
        auto rows = MeasOrderRows::Ordered(axes);
        std::vector<std::string> moved;
        for (int s : c.selected)
            moved.push_back(rows[s].text);
        const std::vector<int> at = MeasOrderRows::Move(rows, c.selected, c.drop);
        EXPECT_EQ(at, c.at);
        for (size_t i = 0; i < at.size(); ++i)
            EXPECT_EQ(rows[at[i]].text, moved[i]);
        // Renumber writes each row's new position back as its axis's index for that type, so
        // reading the order again must give the moved list.
        MeasOrderRows::Renumber(rows, axes);
        ExpectIndexesDownTheList(axes);
        EXPECT_EQ(Texts(MeasOrderRows::Ordered(axes)), Texts(rows));
    }
}

TEST(MeasOrderRows, PreselectContinuesWithTheLastStartedPair) {
    EXPECT_EQ(MeasOrderRows::Preselect({2, 1, 0, 0}), 1);
    EXPECT_EQ(MeasOrderRows::Preselect({0, 1}), 0);
    EXPECT_EQ(MeasOrderRows::Preselect({1, 0}), 0);
    EXPECT_EQ(MeasOrderRows::Preselect({1, 3}), -1);
    // An empty list gives -1.
    EXPECT_EQ(MeasOrderRows::Preselect({}), -1);
}

TEST(GridCellEdit, KeysChangeTheText) {
    const struct {
        const char* text;
        char key;
        bool exponent;
        const char* result;
    } cases[] = {
        {"", '-', false, "-"},         {"1", '-', false, "1"},        {"1.2", '.', false, "1.2"},
        {"1", '.', false, "1."},       {"12", '3', false, "123"},     {"12", 'a', false, "12"},
        {"12", 'e', false, "12"},      {"12", '\b', false, "1"},      {"", '\b', false, ""},
        {"1.2", 'e', true, "1.2E"},    {"1E", 'E', true, "1E"},       {"1.2E", '-', true, "1.2E-"},
        {"1.2E-", '-', true, "1.2E-"}, {"1.2E5", '-', true, "1.2E5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridCellEdit::KeyPress(c.text, c.key, c.exponent), c.result) << c.text << " + " << c.key;
}

TEST(TemplateComparison, LimitsConstantsAndVerdict) {
    CCmmCalibrationTemplate calTemplate;
    CAxisData x(AT_RIGID, "X - Axis");
    x.SetAOM(AOM_X);
    x.SetNominalLimits(500, -500, 50);
    calTemplate.GetAxisList().push_back(x);
    calTemplate.SetCompModels(0, 1);
    calTemplate.SetCmmConst(0, 520.0);
    calTemplate.SetCmmConst(1, 2000.0);

    tagCMMLIMITS limits;
    limits.xPlus = 510;
    limits.xMinus = -505;
    tagCMMAXES accel;
    accel.x = 2000.0f;
    const struct {
        float velocity;
        const char* verdict;
    } cases[] = {{520.4f, "Template and CMM are compatible."},
                 {521.0f, "Template and CMM are not compatible."}};
    for (const auto& c : cases) {
        tagCMMAXES vel;
        vel.x = c.velocity;
        CTemplateComparison comparison(limits, vel, accel, 1);
        comparison.Fill(calTemplate);
        EXPECT_EQ(comparison.TemplateText(CTemplateComparison::kPosX), "500.00 (25.00)");
        EXPECT_EQ(comparison.TemplateText(CTemplateComparison::kNegX), "-500.00 (25.00)");
        // The value in parentheses is the template limit minus the CMM limit: 500 - 510 = -10 and
        // -500 - (-505) = 5.
        EXPECT_EQ(comparison.CmmText(CTemplateComparison::kPosX), "510.00 (-10.00)");
        EXPECT_EQ(comparison.CmmText(CTemplateComparison::kNegX), "-505.00 (5.00)");
        EXPECT_EQ(comparison.TemplateText(CTemplateComparison::kVelocity), "520.00");
        EXPECT_EQ(comparison.TemplateText(CTemplateComparison::kTempComp), "Linear");
        // The template has only an X axis: the Y and Z rows stay empty.
        EXPECT_EQ(comparison.TemplateText(CTemplateComparison::kPosY), "");
        // Against the template's 520, a CMM velocity of 520.4 passes and 521 fails.
        EXPECT_EQ(comparison.Verdict(), c.verdict) << c.velocity;
    }
    // The template's code 1 reads Linear, while the CMM's code 7 shows as "?".
    CTemplateComparison other(limits, {}, accel, 7);
    other.Fill(calTemplate);
    EXPECT_EQ(other.CmmText(CTemplateComparison::kTempComp), "?");
}

TEST(ParameterRows, BothMapsMergeAndStoreBack) {
    CParameterRows rows;
    // The first map fills the alignment column and the second the data collection column. Rows
    // come sorted by name, and a name missing from one map leaves that column empty.
    rows.Load({{"A", "1"}, {"B", "2"}}, {{"A", "5"}, {"C", "7"}});
    ASSERT_EQ(rows.Rows().size(), 3u);
    EXPECT_EQ(rows.Rows()[0].dataCollection, "5");
    EXPECT_EQ(rows.Rows()[0].alignment, "1");
    EXPECT_EQ(rows.Rows()[1].dataCollection, "");
    EXPECT_EQ(rows.Rows()[2].name, "C");
    EXPECT_EQ(rows.Rows()[2].alignment, "");

    // "b" matches row B regardless of case and replaces it, name included; "D" is new and is
    // appended as row 3.
    EXPECT_EQ(rows.AddOrChange({"b", "9", "8"}), 1);
    EXPECT_EQ(rows.AddOrChange({"D", "3", "4"}), 3);
    rows.Remove(0);
    CParameterRows::Map alignment{{"old", "x"}}, dataCollection;
    // Store replaces both maps outright, so "old" is gone and the removed A is absent.
    rows.Store(alignment, dataCollection);
    EXPECT_EQ(alignment, (CParameterRows::Map{{"b", "8"}, {"C", ""}, {"D", "4"}}));
    EXPECT_EQ(dataCollection, (CParameterRows::Map{{"b", "9"}, {"C", "7"}, {"D", "3"}}));
}
