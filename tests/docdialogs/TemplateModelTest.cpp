/*
 * Tests the non-GUI parts behind the template editor without showing a dialog. CTemplateTable
 * builds, loads and reorders the grid rows for each compensation model. TemplateNaming derives the
 * file name, size text, description and save path from the fields and rows. StepsPreview and
 * TemplateBuilder check each row's travel against its increment, and TemplateBuilder::Rebuild
 * turns fields and rows into a CCmmCalibrationTemplate, reporting the reason when it refuses. The
 * Filled helper starts from a complete model 0 state, so each test changes only what it checks,
 * and round trips go through doc::WriteRecordFile, doc::ReadRecordFile and CTemplateTable::Load.
 */
#include "docdialogs/StepsPreview.h"
#include "docdialogs/TemplateBuilder.h"
#include "docdialogs/TemplateFields.h"
#include "docdialogs/TemplateNaming.h"
#include "docdialogs/TemplateTable.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/RecordFile.h"
#include "framework/core/FileIO.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

namespace {

using T = CTemplateTable;

// A complete template of the model: every row filled as the editor would after a model choice,
// with limits and a roll method, and the template-wide fields filled.
struct Filled {
    // Build leaves the roll method and limits empty, so they are filled here. The limits of 500
    // and -500 give each row a travel of 1000 mm, which the step tests below rely on;
    // SetModelDefaults supplies per-model defaults such as the 6000 dwell time checked after a
    // write.
    explicit Filled(int model) {
        EXPECT_TRUE(table.Build(model, 1, calTemplate));
        fields.model = model;
        fields.tempModel = 1;
        fields.family = "F";
        fields.configuration = "C";
        fields.creator = "abc";
        fields.vmax = "520";
        fields.maxAccel = "2000.456";
        fields.SetModelDefaults();
        for (T::Row& row : table.Rows()) {
            row[T::kRoll] = "Levels";
            row[T::kSmooth] = "No";
            row[T::kW0] = "100";
            row[T::kW1] = "0";
            row[T::kW2] = "0";
            row[T::kPosLimit] = "500";
            row[T::kNegLimit] = "-500";
        }
    }
    // "description" is passed as the description text; the creator list and the refusal message
    // are outputs kept on the struct for the tests to inspect.
    TemplateBuilder::Result Rebuild() {
        return TemplateBuilder::Rebuild(fields, "description", table, calTemplate, creators, message);
    }
    // Each row with this role gets the travel as its positive limit and 0 as its negative;
    // std::to_string gives six decimals, such as "1200.000000".
    void SetTravel(const char* role, double travel) {
        for (T::Row& row : table.Rows()) {
            if (row[T::kRole] == role) {
                row[T::kPosLimit] = std::to_string(travel);
                row[T::kNegLimit] = "0";
            }
        }
    }
    CCmmCalibrationTemplate calTemplate;
    T table;
    CTemplateFields fields;
    std::vector<std::string> creators;
    std::string message;
};

} // namespace

TEST(TemplateTable, ModelsBuildTheirLines) {
    // Each case lists the visible rows' roles, names and types in row order, and the total number
    // of axis lines including the hidden ones.
    const struct {
        int model;
        std::vector<std::string> roles, names, types;
        size_t axes;
    } cases[] = {
        {0,
         {"Primary", "Tertiary", "Secondary"},
         {"Y - Axis", "Z - Axis", "X - Axis"},
         {"Rigid", "Rigid", "Rigid"},
         3},
        {2,
         {"Primary", "Tertiary", "Secondary"},
         {"Y - Axis", "Z - Axis", "X - Axis"},
         {"Deflection", "Rigid", "Rigid"},
         4},
        {3,
         {"Primary", "Secondary", "Tertiary"},
         {"X - Axis", "Z - Axis", "Y - Axis"},
         {"Rigid", "Deflection", "Rigid"},
         4},
        {6,
         {"Primary", "Secondary", "Tertiary"},
         {"X - Axis", "Y - Axis", "Z - Axis"},
         {"Rigid", "Rigid", "Rigid"},
         3},
        {8,
         {"Primary", "Secondary", "Tertiary"},
         {"X - Axis", "Y - Axis", "Z - Axis"},
         {"Deflection", "Deflection", "Rigid"},
         7},
    };
    // Temperature model 2 is passed only to check that Build stores it.
    for (const auto& c : cases) {
        CCmmCalibrationTemplate calTemplate;
        T table;
        ASSERT_TRUE(table.Build(c.model, 2, calTemplate)) << c.model;
        ASSERT_EQ(table.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(table.Rows()[i][T::kRole], c.roles[i]) << c.model;
            EXPECT_EQ(table.Rows()[i][T::kName], c.names[i]) << c.model;
            EXPECT_EQ(table.Rows()[i][T::kType], c.types[i]) << c.model;
            // Build's row defaults are an increment of 25 and a tolerance of 50, with no roll
            // method or limits yet.
            EXPECT_EQ(table.Rows()[i][T::kIncrement], "25");
            EXPECT_EQ(table.Rows()[i][T::kTolerance], "50");
            EXPECT_EQ(table.Rows()[i][T::kRoll], "");
            EXPECT_EQ(table.Rows()[i][T::kPosLimit], "");
        }
        ASSERT_EQ(calTemplate.GetAxisList().size(), c.axes);
        EXPECT_EQ(calTemplate.GetVolCompModel(), c.model);
        EXPECT_EQ(calTemplate.GetTempCompModel(), 2);
        // A four-line model has one hidden deflection line at index 3, named after the flexible
        // row: Y - Axis for model 2 and Z - Axis for model 3.
        if (c.axes == 4) {
            EXPECT_EQ(calTemplate.GetAxisList()[3].GetAxisType(), AT_DEFLECTION_LINE);
            EXPECT_EQ(calTemplate.GetAxisList()[3].GetAxisName(), c.model == 2 ? "Y - Axis" : "Z - Axis");
        }
        if (c.model == T::kModelColumnFlexXY) {
            // The flexible rows stay rigid axes until the rebuild; the four hidden lines follow.
            const std::pair<const char*, enAxisType> lines[] = {
                {"X - Axis", AT_RIGID},        {"Y - Axis", AT_RIGID},        {"Z - Axis", AT_RIGID},
                {"X - Axis", AT_DEFLECTION_1}, {"X - Axis", AT_DEFLECTION_2}, {"Y - Axis", AT_DEFLECTION_1},
                {"Y - Axis", AT_DEFLECTION_2}};
            // Before a rebuild, model 8's rows for X and Y are still AT_RIGID, and the hidden
            // lines at indexes 3 to 6 already carry their deflection types.
            for (size_t i = 0; i < c.axes; ++i) {
                EXPECT_EQ(calTemplate.GetAxisList()[i].GetAxisName(), lines[i].first) << i;
                EXPECT_EQ(calTemplate.GetAxisList()[i].GetAxisType(), lines[i].second) << i;
            }
        }
    }
}

TEST(TemplateTable, UnbuiltModelsTouchNothing) {
    // Models 4 and 5 are not built, and 9 and -1 lie outside the model list; each failed Build
    // must leave Filled's model 0 rows and axis lines as they were.
    for (int model : {4, 5, 9, -1}) {
        Filled t(0);
        EXPECT_FALSE(t.table.Build(model, 1, t.calTemplate)) << model;
        EXPECT_EQ(t.calTemplate.GetAxisList().size(), 3u);
        EXPECT_EQ(t.table.Count(), 3);
        EXPECT_EQ(t.calTemplate.GetVolCompModel(), 0);
    }
}

TEST(TemplateNaming, FileNameFromFamilyModelAndTravels) {
    Filled t(0);
    t.SetTravel("Primary", 1200);
    t.SetTravel("Secondary", 700);
    t.SetTravel("Tertiary", 500);
    // 1200, 700 and 500 mm divided by 100 give 12, 7 and 5, each written two characters wide.
    EXPECT_EQ(TemplateNaming::FileName(t.fields, t.table), "F-C-LTC-12- 7- 5.cct");

    const struct {
        double travel;
        const char* size;
    } rounding[] = {{1249, "12- 7- 5"}, {1250, "13- 7- 5"}, {49, " 0- 7- 5"}, {50, " 1- 7- 5"}};
    for (const auto& r : rounding) {
        t.SetTravel("Primary", r.travel);
        EXPECT_EQ(TemplateNaming::SizeText(t.table), r.size) << r.travel;
    }

    // Limits on both sides; the blanks before single digits stay inside the name.
    t.table.Rows()[0][T::kPosLimit] = "450";
    // The travel is positive minus negative limit: 450 - (-450) = 900 gives " 9", 800 - (-100) =
    // 900 gives " 9" and 300 - (-300) = 600 gives " 6". The name orders them Primary, Secondary,
    // Tertiary, whatever the row order.
    t.table.Rows()[0][T::kNegLimit] = "-450"; // Primary
    t.table.Rows()[2][T::kPosLimit] = "800";
    t.table.Rows()[2][T::kNegLimit] = "-100"; // Secondary
    t.table.Rows()[1][T::kPosLimit] = "300";
    t.table.Rows()[1][T::kNegLimit] = "-300"; // Tertiary
    // The leading blank is trimmed from the family, and temperature model -1 leaves its part of
    // the name empty, so "--" follows the configuration.
    t.fields.family = " F";
    t.fields.tempModel = -1;
    EXPECT_EQ(TemplateNaming::FileName(t.fields, t.table), "F-C-- 9- 9- 6.cct");
}

TEST(TemplateNaming, DescriptionLines) {
    Filled t(0);
    t.SetTravel("Primary", 1200);
    t.SetTravel("Secondary", 700);
    t.SetTravel("Tertiary", 500);
    // The date text is passed in, so the result does not depend on the clock.
    EXPECT_EQ(TemplateNaming::Description(t.fields, t.table, "Tuesday, December 15, 2026"),
              "Family - Configuration\t: F - C\nTempComp\t\t: Linear\nSize\t\t\t: 12- 7- 5\n"
              "Creator\t\t\t: abc\nDate\t\t\t: Tuesday, December 15, 2026");
    // Without a temperature model the TempComp line is empty, and a blank line appears between the
    // family line and the size line.
    t.fields.tempModel = -1;
    EXPECT_NE(TemplateNaming::Description(t.fields, t.table, "d").find("F - C\n\nSize"), std::string::npos);
}

TEST(TemplateNaming, OnlyPlainFileNamesMakeAPath) {
    std::string path, message;
    EXPECT_TRUE(TemplateNaming::TemplatePath("/t", "F-C-LTC-12- 7- 5.cct", path, message));
    EXPECT_EQ(path, "/t/F-C-LTC-12- 7- 5.cct");
    // Names containing "..", a slash, a backslash or a newline are refused: the path stays empty
    // and a message says why.
    for (const char* name : {"../x-C-LTC- 0- 0- 0.cct", "a/b.cct", "..", "a\\b.cct", "a\nb.cct"}) {
        path.clear();
        EXPECT_FALSE(TemplateNaming::TemplatePath("/t", name, path, message)) << name;
        EXPECT_TRUE(path.empty());
        EXPECT_FALSE(message.empty());
    }
}

TEST(TemplateBuilder, CompletenessLines) {
    const std::string head =
        "The Template Data is not complete!\nPlease fill in all fields before saving:\n\n";
    {
        // A creator of two characters is one short of the minimum of 3.
        Filled t(0);
        t.fields.creator = "ab";
        EXPECT_EQ(t.Rebuild(), TemplateBuilder::Result::Incomplete);
        EXPECT_EQ(t.message, head + "   -> General template data: Creator needs at least 3 characters\n");
        t.fields.creator = "abc";
        EXPECT_EQ(t.Rebuild(), TemplateBuilder::Result::Built);
        // A family of blanks only counts as empty, and both empty fields share one line.
        t.fields.family = " ";
        t.fields.configuration = "";
        EXPECT_EQ(t.Rebuild(), TemplateBuilder::Result::Incomplete);
        EXPECT_EQ(t.message, head + "   -> General template data: Family is empty, Configuration is empty\n");
    }
    {
        // The message lists the temperature model first, then the constants and the
        // data-collection parameters, then each row in table order (Z in row 1 before X in row 2).
        // Within a row the missing columns are named, and a smoothed row missing a weight gets a
        // further-indented weight-factors line.
        Filled t(0);
        t.fields.tempModel = -1;
        t.fields.vmax = "";
        t.fields.filter = "";
        t.table.Rows()[1][T::kRoll] = "";
        t.table.Rows()[1][T::kIncrement] = " ";
        t.table.Rows()[2][T::kSmooth] = "Yes";
        t.table.Rows()[2][T::kW1] = "";
        t.table.Rows()[2][T::kAccel] = "";
        EXPECT_EQ(t.Rebuild(), TemplateBuilder::Result::Incomplete);
        EXPECT_EQ(t.message, head + "   -> Select a TempComp Model\n   -> CMM Constants: VMAX\n"
                                    "   -> High speed data collection parameters: Filter\n"
                                    "   -> Z - Axis data: Incr., Roll\n"
                                    "   -> X - Axis data: % Accel.\n     -> X - Axis weight factors\n");
    }
    {
        // An empty table gives an "Axis Data" line instead of one line per row.
        CTemplateFields fields;
        T table;
        EXPECT_NE(TemplateBuilder::MissingData(fields, table).find("   -> Axis Data\n"), std::string::npos);
    }
}

TEST(TemplateBuilder, ScaleCoefficientRange) {
    const struct {
        const char* coeff;
        bool ok;
    } cases[] = {{"0", false}, {"40.5", false}, {"0.001", true}, {"40", true}};
    for (const auto& c : cases) {
        Filled t(0);
        t.table.Rows()[2][T::kExpCoeff] = c.coeff;
        EXPECT_EQ(t.Rebuild(),
                  c.ok ? TemplateBuilder::Result::Built : TemplateBuilder::Result::BadCoefficient)
            << c.coeff;
        if (!c.ok) {
            EXPECT_EQ(t.message,
                      "All scale expansion coefficients must lie between 0.001 and 40  ppm/C\xB0.");
        }
    }
}

TEST(TemplateBuilder, ARowWithoutAStepIsRefused) {
    // The rows of a filled template travel 1000 mm, less a hysteresis move of 1 mm here.
    const struct {
        bool incrementCorrection;
        const char* increment;
        const char* startOffset;
        const char* stopOffset;
        std::string message; // empty: built
    } cases[] = {
        {true, "0", "0", "0",
         "The increment of the Y - Axis is 0 mm, so the axis has no step to measure.\n"
         "Enter an increment other than 0."},
        {false, "0.0000", "0", "0",
         "The increment of the Y - Axis is 0 mm, so the axis has no step to measure.\n"
         "Enter an increment other than 0."},
        {true, "-1000", "0", "0",
         "The Y - Axis has no step to measure: its travel of 1000.000 mm less the start offset (0 mm), the "
         "stop offset (0 mm) and the hysteresis move (1 mm) is shorter than one increment of 1000.0000 mm.\n"
         "Reduce the offsets or the increment."},
        {true, "25", "500", "480",
         "The Y - Axis has no step to measure: its travel of 1000.000 mm less the start offset (500 mm), the "
         "stop offset (480 mm) and the hysteresis move (1 mm) is shorter than one increment of 25.0000 mm.\n"
         "Reduce the offsets or the increment."},
        // Without increment correction the shortest travel counts: pulled in by the tolerance, and by the
        // 0.1 mm the record keeps from each limit.
        {false, "25", "500", "474",
         "The Y - Axis has no step to measure: its travel of 997.800 mm less the start offset (500 mm), the "
         "stop offset (474 mm) and the hysteresis move (1 mm) is shorter than one increment of 25.0000 mm.\n"
         "Reduce the offsets or the increment."},
        {true, "25", "500", "474", ""},
        {false, "-25", "0", "0", ""},
    };
    // Traced with a 1000 mm travel and a 1 mm hysteresis move. "-1000" counts as 1000, and 1000 -
    // 0 - 0 - 1 = 999 is less than 1000. Offsets 500 and 480 leave 1000 - 500 - 480 - 1 = 19, less
    // than 25. Without correction the travel is 1000 - 2 - 2 × 0.1 = 997.8, and offsets 500 and
    // 474 leave 22.8, less than 25. With correction the same offsets leave exactly 25, which is
    // one step.
    for (const auto& c : cases) {
        Filled t(0);
        t.fields.incrementCorrection = c.incrementCorrection;
        // Row 0 of model 0 is the Y axis named in the expected messages.
        T::Row& row = t.table.Rows()[0];
        ASSERT_EQ(row[T::kName], "Y - Axis");
        row[T::kIncrement] = c.increment;
        row[T::kStartOffset] = c.startOffset;
        row[T::kStopOffset] = c.stopOffset;
        row[T::kTolerance] = "2";
        row[T::kHysteresis] = "1";
        EXPECT_EQ(t.Rebuild(),
                  c.message.empty() ? TemplateBuilder::Result::Built : TemplateBuilder::Result::NoSteps)
            << c.increment << " " << c.startOffset << " " << c.stopOffset;
        EXPECT_EQ(t.message, c.message);
    }
}

// A row with more steps than a run can take is refused when the template is built, and the
// preview says so rather than a clamped count.
TEST(TemplateBuilder, ARowWithMoreStepsThanARunTakesIsRefused) {
    Filled t(0);
    T::Row& row = t.table.Rows()[0];
    ASSERT_EQ(row[T::kName], "Y - Axis");
    // A travel of 1000 mm over an increment of 0.00000001 means about 100 billion steps, far above
    // the limit of 100000 per run.
    row[T::kIncrement] = "0.00000001";
    row[T::kTolerance] = "2";
    const std::string preview = StepsPreview(row, t.fields.incrementCorrection);
    EXPECT_EQ(preview.rfind("The Y - Axis would take ", 0), 0u) << preview;
    // The preview must not show the count as the largest 32-bit integer.
    EXPECT_EQ(preview.find("2147483647"), std::string::npos) << preview;
    EXPECT_EQ(t.Rebuild(), TemplateBuilder::Result::NoSteps);
    EXPECT_EQ(t.message, preview) << "the same text when OK is pressed";
    EXPECT_NE(t.message.find("a run takes at most 100000"), std::string::npos);
}

// A row whose run takes fewer steps than the error map needs is named before the template is
// saved, with the steps the preview shows; a remainder is one step more. The rows travel 1000 mm
// (with increment correction the nominal travel, without it the shortest: 997.8 mm).
TEST(TemplateBuilder, ARowWithTooFewStepsForTheMapIsNamed) {
    const std::string tooFew =
        "The Y - Axis takes only 4 steps in each direction of a run: the error map "
        "needs at least 5 steps per axis, so F9 cannot calculate a map from its data.\n";
    // With correction the travel is 1000 mm: 1000 / 250 = 4 steps are named, and 1000 / 200 = 5
    // pass. Without it the travel is 997.8 mm: 249 gives 4 steps and is named, while 220 gives 4
    // steps plus a remainder counted as a fifth, so it passes.
    const struct {
        bool incrementCorrection;
        const char* increment;
        const char* preview; // how the preview counts the shortest travel's steps
        std::string told;
    } cases[] = {
        {true, "250", "(4 steps)", tooFew},
        {true, "200", "(5 steps)", ""},
        {false, "249", "-> 4 steps", tooFew},
        {false, "220", "-> 4 (+ 1) steps", ""},
    };
    for (const auto& c : cases) {
        Filled t(0);
        t.fields.incrementCorrection = c.incrementCorrection;
        for (T::Row& row : t.table.Rows()) {
            // The other rows use 25 so that only the Y row can fall short.
            row[T::kIncrement] = row[T::kName] == "Y - Axis" ? c.increment : "25";
            row[T::kTolerance] = "2";
            row[T::kHysteresis] = "0";
        }
        ASSERT_EQ(t.table.Rows()[0][T::kName], "Y - Axis");
        const std::string preview = StepsPreview(t.table.Rows()[0], c.incrementCorrection);
        EXPECT_NE(preview.find(std::string("Min.  measured length: ")), std::string::npos) << preview;
        EXPECT_NE(preview.substr(preview.find("Min.")).find(c.preview), std::string::npos) << preview;
        EXPECT_EQ(TemplateBuilder::TooFewStepsForMap(t.fields, t.table), c.told) << c.increment;
        // Too few steps for the map is a warning for the editor to ask about, not a refusal by
        // Rebuild.
        EXPECT_EQ(t.Rebuild(), TemplateBuilder::Result::Built) << "the operator may still save it";
    }
}

TEST(TemplateBuilder, NegativeIncrementRoundTrip) {
    Filled t(0);
    t.table.Rows()[0][T::kIncrement] = "-25";
    ASSERT_EQ(t.Rebuild(), TemplateBuilder::Result::Built);
    const CAxisData& axis = t.calTemplate.GetAxisList()[0];
    EXPECT_EQ(axis.GetNominalIncrement(), 25.0);
    EXPECT_EQ(axis.GetADS(), ADS_NEGATIVE);
    T loaded;
    loaded.Load(t.calTemplate);
    // Load rebuilds the sign from the stored direction and writes four decimals; row 1 kept a
    // positive direction.
    EXPECT_EQ(loaded.Rows()[0][T::kIncrement], "-25.0000");
    EXPECT_EQ(loaded.Rows()[1][T::kIncrement], "25.0000");
}

TEST(TemplateBuilder, SmoothingTextsFollowTheWeights) {
    Filled t(0);
    t.table.Rows()[1][T::kSmooth] = "Yes";
    t.table.Rows()[1][T::kW1] = "20";
    t.table.Rows()[1][T::kW2] = "5";
    ASSERT_EQ(t.Rebuild(), TemplateBuilder::Result::Built);
    EXPECT_EQ(t.calTemplate.GetAxisList()[1].GetSMWeightFactor(5, 1), 20.0);
    T loaded;
    loaded.Load(t.calTemplate);
    EXPECT_EQ(loaded.Rows()[0][T::kSmooth], "No");
    EXPECT_EQ(loaded.Rows()[1][T::kSmooth], "Yes");
    // Load writes the weight padded to four characters.
    EXPECT_EQ(loaded.Rows()[1][T::kW1], "  20");
}

TEST(TemplateBuilder, WrittenFileReadsBackWithItsDerivedLines) {
    const std::string folder = testing_support::MakeTempFolder("cct");
    // Models 4 and 5 are left out because Build refuses them.
    for (int model : {0, 1, 2, 3, 6, 7, 8}) {
        Filled t(model);
        // The roll method "Auxiliary" is stored as RM_FROM_STRAIGHTNESS, checked after the read.
        t.table.Rows()[0][T::kRoll] = "Auxiliary";
        t.table.Rows()[0][T::kPosLimit] = "1200.5";
        t.table.Rows()[0][T::kIncrement] = "-30";
        t.fields.tempEnabled = true;
        ASSERT_EQ(t.Rebuild(), TemplateBuilder::Result::Built) << model;
        EXPECT_EQ(t.creators, std::vector<std::string>{"abc"});
        const std::string path = folder + "/" + std::to_string(model) + ".cct";
        ASSERT_TRUE(doc::WriteRecordFile(path, t.calTemplate));

        std::vector<uint8_t> bytes;
        ASSERT_TRUE(fw::ReadFileBytes(path, bytes));
        const std::string tag = std::string("\xFF\xFF\x03\x00\x17\x00", 6) + "CCmmCalibrationTemplate";
        ASSERT_GT(bytes.size(), tag.size() + 4);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + tag.size()), tag);
        // The line count is taken from the two bytes after the header, low byte first.
        const int32_t count = int32_t(bytes[tag.size()] | bytes[tag.size() + 1] << 8);
        // Models 2 and 3 add one hidden line each, for 4 lines; model 8 adds four, for 7; every
        // other model has 3.
        const bool flexible = model == 2 || model == 3;
        EXPECT_EQ(count, flexible ? 4 : model == T::kModelColumnFlexXY ? 7 : 3) << model;

        std::shared_ptr<CCmmCalibrationTemplate> read;
        ASSERT_TRUE(doc::ReadRecordFile(path, read));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetVolCompModel(), model);
        // Only the flexible models 2 and 3 store 0 here; the other models, model 8 included, store
        // 1.
        EXPECT_EQ(read->IsStdDeflectionUsed(), flexible ? 0 : 1);
        EXPECT_EQ(read->GetTempCompEnabled(), 1);
        EXPECT_EQ(read->GetCmmConst(1), 2000.456);
        EXPECT_EQ(read->GetDwellTime(), 6000u);
        EXPECT_EQ(read->GetAlignTolTrans(), 6u);
        EXPECT_EQ(read->GetAlignTolAng(), 2u);
        EXPECT_EQ(read->GetFamily(), "F");
        const CAxisData& first = read->GetAxisList()[0];
        EXPECT_EQ(first.GetRollMethod(), RM_FROM_STRAIGHTNESS);
        EXPECT_EQ(first.GetADS(), ADS_NEGATIVE);
        double positive, negative, tolerance;
        first.GetNominalLimits(positive, negative, tolerance);
        EXPECT_EQ(positive, 1200.5);
        // Increment correction is on by default in the fields, so each saved axis uses it.
        EXPECT_EQ(first.UsesIncrementCorrection(), 1);
        if (model == T::kModelColumnFlexXY) {
            // The saved rows are deflection axes and each hidden line copies the row of its name.
            const auto& lines = read->GetAxisList();
            EXPECT_EQ(lines[0].GetAxisType(), AT_DEFLECTION);
            EXPECT_EQ(lines[1].GetAxisType(), AT_DEFLECTION);
            const std::pair<size_t, size_t> copies[] = {{3, 0}, {4, 0}, {5, 1}, {6, 1}};
            for (const auto& [hidden, source] : copies) {
                // The hidden lines alternate: odd indexes 3 and 5 are AT_DEFLECTION_1, even
                // indexes 4 and 6 are AT_DEFLECTION_2.
                EXPECT_EQ(lines[hidden].GetAxisType(), hidden % 2 ? AT_DEFLECTION_1 : AT_DEFLECTION_2);
                EXPECT_EQ(lines[hidden].GetAxisName(), lines[source].GetAxisName());
                EXPECT_EQ(lines[hidden].GetRollMethod(), lines[source].GetRollMethod());
                // Each hidden line's measurement index is the same after the write and read as in
                // the template in memory.
                EXPECT_EQ(lines[hidden].GetMeasIndex(0), t.calTemplate.GetAxisList()[hidden].GetMeasIndex(0));
            }
        }
        if (flexible) {
            // The hidden line is the deflection axis again, with its own type and order.
            const CAxisData& hidden = read->GetAxisList()[3];
            // The flexible row is row 0 in model 2 and row 1 in model 3.
            const CAxisData& source = read->GetAxisList()[model == 2 ? 0 : 1];
            EXPECT_EQ(hidden.GetAxisType(), AT_DEFLECTION_LINE);
            EXPECT_EQ(hidden.GetScaleExpCoeff(), source.GetScaleExpCoeff());
            EXPECT_EQ(hidden.GetRollMethod(), source.GetRollMethod());
            EXPECT_EQ(hidden.GetMeasIndex(0), t.calTemplate.GetAxisList()[3].GetMeasIndex(0));
            // The hidden line has its own place in the measurement order, not the index of its
            // source row.
            EXPECT_NE(hidden.GetMeasIndex(0), source.GetMeasIndex(0));
        }
    }
}

TEST(TemplateBuilder, ColumnWithXYFlexKeepsItsModelAndLines) {
    CCmmCalibrationTemplate calTemplate;
    auto& axes = calTemplate.GetAxisList();
    // The seven lines in their saved form: X and Y already deflection axes, followed by the four
    // hidden lines.
    const std::pair<const char*, enAxisType> lines[] = {
        {"X - Axis", AT_DEFLECTION},   {"Y - Axis", AT_DEFLECTION},   {"Z - Axis", AT_RIGID},
        {"X - Axis", AT_DEFLECTION_1}, {"X - Axis", AT_DEFLECTION_2}, {"Y - Axis", AT_DEFLECTION_1},
        {"Y - Axis", AT_DEFLECTION_2}};
    for (const auto& [name, type] : lines)
        axes.emplace_back(type, name);
    calTemplate.SetCompModels(8, 0);
    T table;
    // Load shows only the three visible rows; the hidden lines stay in the template.
    table.Load(calTemplate);
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Rows()[1][T::kRole], "Secondary");
    EXPECT_EQ(table.Rows()[1][T::kType], "Deflection");

    CTemplateFields fields;
    fields.Load(calTemplate);
    fields.family = fields.configuration = fields.creator = "abc";
    fields.SetModelDefaults();
    for (T::Row& row : table.Rows()) {
        row[T::kRoll] = "Levels";
        row[T::kExpCoeff] = "11";
        row[T::kRuns] = row[T::kSamples] = row[T::kPreAvg] = "1";
        row[T::kIncrement] = "25";
        row[T::kPosLimit] = "500";
        row[T::kNegLimit] = "-500";
    }
    // Row 1, the Y axis, gets a different coefficient so the copies can be told apart: index 4
    // copies X (11) and index 5 copies Y (12).
    table.Rows()[1][T::kExpCoeff] = "12";
    std::vector<std::string> creators;
    std::string message;
    ASSERT_EQ(TemplateBuilder::Rebuild(fields, "", table, calTemplate, creators, message),
              TemplateBuilder::Result::Built)
        << message;
    EXPECT_EQ(calTemplate.GetVolCompModel(), 8);
    // The rebuild keeps model 8 and its seven lines instead of adding the hidden lines a second
    // time.
    ASSERT_EQ(axes.size(), 7u);
    EXPECT_EQ(axes[4].GetAxisType(), AT_DEFLECTION_2);
    EXPECT_EQ(axes[4].GetScaleExpCoeff(), 11.0);
    EXPECT_EQ(axes[5].GetAxisType(), AT_DEFLECTION_1);
    EXPECT_EQ(axes[5].GetScaleExpCoeff(), 12.0);
}

TEST(TemplateTable, MovingARowCarriesItsAxisAndRole) {
    Filled t(0);
    // The first row cannot move up and the last row (index 2) cannot move down; both calls return
    // false.
    EXPECT_FALSE(t.table.MoveUp(0, t.calTemplate));
    EXPECT_FALSE(t.table.MoveDown(2, t.calTemplate));
    ASSERT_TRUE(t.table.MoveDown(0, t.calTemplate));
    EXPECT_EQ(t.table.Rows()[1][T::kRole], "Primary");
    EXPECT_EQ(t.table.Rows()[1][T::kName], "Y - Axis");
    EXPECT_EQ(t.calTemplate.GetAxisList()[1].GetAxisName(), "Y - Axis");
    // SetTravel finds the Primary row by its role at its new index, and the size text still starts
    // with its 12.
    t.SetTravel("Primary", 1200);
    EXPECT_EQ(TemplateNaming::SizeText(t.table).substr(0, 2), "12");
}

TEST(StepsPreview, NeedsEveryTravelFieldAndTellsBothTravels) {
    Filled t(0);
    T::Row row = t.table.Rows()[0];
    // With increment correction on, the text opens with the maximum measured length, mentions the
    // corrected increment length, and then gives the minimum measured length on its own line.
    const std::string text = StepsPreview(row, true);
    EXPECT_EQ(text.rfind("Max. measured length: ", 0), 0u) << text;
    EXPECT_NE(text.find("corrected increment length"), std::string::npos);
    EXPECT_NE(text.find("\nMin.  measured length: "), std::string::npos);
    EXPECT_NE(StepsPreview(row, false).find(" steps"), std::string::npos);
    // An empty tolerance leaves a travel field missing, so the preview is empty.
    row[T::kTolerance] = "";
    EXPECT_EQ(StepsPreview(row, true), "");
    row = t.table.Rows()[0];
    // A travel of 10 mm, with the row's default tolerance of 50 from Build, also gives an empty
    // preview.
    row[T::kPosLimit] = "10";
    row[T::kNegLimit] = "0";
    EXPECT_EQ(StepsPreview(row, true), "");
}
