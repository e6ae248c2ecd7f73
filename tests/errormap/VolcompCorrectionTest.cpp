/*
 * Drives the volumetric-compensation correction end to end against a fixture folder that holds
 * old.cmp. Each test builds a document around a Y axis, calls CVolcompCorrection::Apply from
 * old.cmp to new.cmp, and checks the prompt it raises and the map it writes. The Apply helper
 * wraps the document and both paths. NewValue reads one value back from new.cmp through the
 * registered map component, and Created builds the text every successful merge ends with. Tests
 * that expect a merge register the component library first. The refusal test registers none, so
 * any refusal that reached a component would show. BuildLine is checked on its own for the
 * direction and averaging of a run.
 */
#include "errormap/VolcompCorrection.h"

#include "errormap/MapComponent.h"
#include "framework/core/MessageBoxStyle.h"
#include "tests/common/BuildTree.h"
#include "tests/errormap/CorrectionFixture.h"

using namespace errormap_test;

namespace {

class VolcompCorrectionTest : public CorrectionContextTest {
protected:
    // Builds a document that shows the axis with the given data type and applies the correction
    // from old.cmp to new.cmp in the fixture folder. It returns what Apply returns: 1 on a merge
    // and 0 on a refusal in these tests.
    int Apply(const CAxisData& axis, int type) {
        return CVolcompCorrection::Apply(*Document(axis, type), Path("old.cmp"), Path("new.cmp"));
    }

    // The value of the new map at a line and position, read back through the map component.
    double NewValue(int index, int position) {
        // Opens new.cmp through one component instance, then attaches a second wrapper to the map
        // object that instance exposes, so the value is read from the written file and not from
        // the correction's own state.
        CMapComponent tk;
        EXPECT_TRUE(tk.Create("TKVolcomp.Volcomp"));
        std::string path = Path("new.cmp");
        int32_t a = 0, b = 0;
        EXPECT_TRUE(
            tk.Try("ReadCompFile", {fw::Variant::Ref(path), fw::Variant::Ref(a), fw::Variant::Ref(b)}));
        fw::Variant map, value;
        EXPECT_TRUE(tk.Get("Map", map));
        CMapComponent m;
        m.Attach(CmpFiles::ObjectOf(map));
        // The line index goes as a 16-bit argument and the position as a 32-bit argument.
        EXPECT_TRUE(m.Get("Value", value, {fw::Variant(int16_t(index)), fw::Variant(int32_t(position))}));
        double v = 0.0;
        EXPECT_TRUE(value.ToDouble(v));
        return v;
    }

    // Every successful merge shows this fixed text followed by the note for its error kind, so
    // expectations append the note to it.
    static std::string Created(const char* note) {
        return std::string(
                   "The new error map has been created.\nYou should check this map by comparing it with "
                   "the original\nand then download it to the controller.\n\n") +
               note;
    }
};

const char* const kAngular =
    "Because this was an angular correction the changes replace the existing map values.";

TEST_F(VolcompCorrectionTest, YPitchRunReplacesLineTenWithTheMeanOfOutwardAndReturn) {
    Register(TKVOLCOMP_LIBRARY);
    const std::vector<double> outward = {1.0, 2.0, 4.0, 5.0, 6.0, 7.0};
    const std::vector<double> back = {1.0, 2.0, 2.0, 5.0, 6.0, 9.0};
    // ASSERT, because the reads of new.cmp below mean nothing without a merge.
    ASSERT_EQ(Apply(YAxis(outward, back, kPitch), kPitch), 1);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{Created(kAngular)});
    // The success prompt carries the information icon.
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONINFORMATION));
    // Outward and return runs are averaged step by step: position 2 gives (4+2)/2 = 3 and position
    // 5 gives (7+9)/2 = 8, while equal pairs keep their value.
    const double expected[kN] = {1.0, 2.0, 3.0, 5.0, 6.0, 8.0};
    for (int p = 0; p < kN; ++p) {
        EXPECT_DOUBLE_EQ(NewValue(10, p), expected[p]) << p;
        // The lines beside it stay as they were.
        EXPECT_DOUBLE_EQ(NewValue(9, p), CmpFiles::CmpValue(9, p, kN));
        EXPECT_DOUBLE_EQ(NewValue(11, p), CmpFiles::CmpValue(11, p, kN));
    }
    // The source map is not rewritten: old.cmp still holds exactly what the fixture generated.
    EXPECT_EQ(ReadFileText(Path("old.cmp")), CmpFiles::MakeCmp(130, kN));
}

TEST_F(VolcompCorrectionTest, AStartFarFromTheMapsIsWarnedAboutAndMergedAllTheSame) {
    Register(TKVOLCOMP_LIBRARY);
    const std::vector<double> values(kN, 1.0e-3);
    struct Case {
        double offset;
        std::vector<std::string> prompts;
    };
    // An offset of 10 mm passes silently, while -12 mm is reported as 12 mm before the success
    // text and the merge still returns 1. The warning goes by the size of the difference; the test
    // pins only these two points.
    const Case cases[] = {
        {10.0, {Created(kAngular)}},
        {-12.0,
         {"Warning:The Start position of the measured data is  12 mm different to the start position of the "
          "specified volcomp file.\n",
          Created(kAngular)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // Cleared for each case so that each comparison sees only that run's prompts.
        prompt.Clear();
        EXPECT_EQ(Apply(YAxis(values, values, kPitch, c.offset), kPitch), 1);
        EXPECT_EQ(PromptTexts(), c.prompts);
    }
}

TEST_F(VolcompCorrectionTest, EachErrorKindIsMergedWithItsOwnNote) {
    Register(TKVOLCOMP_LIBRARY);
    const std::vector<double> values(kN, 1.0e-3);
    struct Case {
        int type;
        const char* note;
    };
    // Types 0 and 2 add the changes to the map, with 2 also restoring the slope, and type 3
    // replaces the values, as the notes state.
    const Case cases[] = {
        {0, "Because this was a linear correction the changes have been added to the existing map."},
        {2, "Because this was a straightness correction the changes have been added to the existing map\nand "
            "the original slope has been restored."},
        // Angular corrections need no compensation during the run.
        {3, kAngular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        prompt.Clear();
        CAxisData axis = YAxis(values, values, c.type);
        // Types below 3 are marked as measured with compensation; the refusal test shows linear
        // data without it is refused with kNoVolcomp.
        axis.SetUsesVolcomp(c.type < 3 ? 1 : 0);
        EXPECT_EQ(Apply(axis, c.type), 1);
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{Created(c.note)});
        // Linear errors are added to the map.
        if (c.type == 0) {
            EXPECT_NEAR(NewValue(6, 2), CmpFiles::CmpValue(6, 2, kN) + 1.0e-3, 1e-12);
        }
    }
}

TEST_F(VolcompCorrectionTest, ASelectionThatIsNoSingleCompensatedRunIsRefusedBeforeAnyComponent) {
    // No component is registered: a refusal that reached one would show the missing components.
    const std::vector<double> values(kN, 1.0);
    // Each axis below breaks one precondition: a second run on the line, no run marked for use, a
    // pitch request against linear data, and linear data without compensation.
    CAxisData twoRuns = YAxis(values, values, kPitch);
    AddRun(twoRuns, 1, values, values, kPitch);
    CAxisData noRun = YAxis(values, values, kPitch);
    noRun.SetUsageInEM(0, kPitch, 0);
    CAxisData linear = YAxis(values, values, 0);
    struct Case {
        const char* what;
        CAxisData axis;
        int type;
        std::string newName;
        std::string message;
    };
    // The last case spells the target as "./old.cmp", so the same-path refusal has to recognise
    // the file and not just compare the strings.
    const Case cases[] = {
        {"two runs", twoRuns, kPitch, "new.cmp", CVolcompCorrection::kSingleRun},
        {"no used run", noRun, kPitch, "new.cmp", CVolcompCorrection::kNoData},
        {"another type displayed", linear, kPitch, "new.cmp", CVolcompCorrection::kNoData},
        {"linear without compensation", linear, 0, "new.cmp", CVolcompCorrection::kNoVolcomp},
        {"onto the existing map", YAxis(values, values, kPitch), kPitch, "./old.cmp",
         CVolcompCorrection::kSamePath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.Clear();
        // Each refusal returns 0, raises exactly one prompt holding its message and does not
        // create new.cmp.
        EXPECT_EQ(CVolcompCorrection::Apply(*Document(c.axis, c.type), Path("old.cmp"), Path(c.newName)), 0);
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(ReadFileText(Path("new.cmp")), "<missing>");
    }
    // After all five refusals the source map is still as generated.
    EXPECT_EQ(ReadFileText(Path("old.cmp")), CmpFiles::MakeCmp(130, kN));
}

TEST_F(VolcompCorrectionTest, WhenTheGraphShowsASecondLineTheAnswerNamesTheLineAndRunItTakes) {
    Register(TKVOLCOMP_LIBRARY);
    const std::vector<double> values(kN, 1.0e-3);
    // The first Y line was measured without compensation; a second Y line of the same name follows.
    CAxisData first = YAxis(values, values, kPitch);
    // The added run 2 holds linear data. The expected messages show the linear request resolving
    // to run 2 of the first line and the pitch request to run 1.
    AddRun(first, 1, values, values, 0);
    first.SetUsageInEM(0, 0, 0);
    first.SetUsageInEM(1, kPitch, 0);
    CAxisData second = YAxis(values, values, kPitch);
    // The second line differs only in its type, so both are named Y and only the displayed index
    // tells them apart.
    second.SetAxisType(AT_DEFLECTION);
    const std::string takesRun2 =
        "This correction takes the first Y (Rigid) of the document, run 2, not the Y (Deflection) that the "
        "graph shows.\n\n";
    const std::string takesRun1 =
        "This correction takes the first Y (Rigid) of the document, run 1, not the Y (Deflection) that the "
        "graph shows.\n\n";
    struct Case {
        int shownLine;
        int type;
        int result;
        std::string message;
    };
    const Case cases[] = {
        {1, 0, 0, takesRun2 + CVolcompCorrection::kNoVolcomp},
        {0, 0, 0, CVolcompCorrection::kNoVolcomp},
        {1, kPitch, 1, takesRun1 + Created(kAngular)},
        {0, kPitch, 1, Created(kAngular)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << c.shownLine << ", type " << c.type);
        prompt.Clear();
        // A fresh document for each case, so one case's display settings do not carry into the
        // next.
        auto doc = MakeDocument(0, {first, second});
        doc->SetDisplayAxisSlot(AXIS_Y);
        doc->SetDisplayDataType(c.type);
        doc->SetDisplayAxisIndex(c.shownLine);
        EXPECT_EQ(CVolcompCorrection::Apply(*doc, Path("old.cmp"), Path("new.cmp")), c.result);
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{c.message});
    }
}

TEST_F(VolcompCorrectionTest, AMapThatCannotBeReadOrMergedStopsWithTheComponentsText) {
    Register(TKVOLCOMP_LIBRARY);
    const std::vector<double> values(kN, 1.0);
    const auto doc = Document(YAxis(values, values, kPitch), kPitch);
    // A source file that does not exist fails at the read step, before any merge.
    EXPECT_EQ(CVolcompCorrection::Apply(*doc, Path("missing.cmp"), Path("new.cmp")), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    // rfind with start 0 tests that the message begins with this text, leaving the component's
    // further wording free.
    EXPECT_EQ(prompt.Calls()[0].text.rfind("The existing Volcomp file " + Path("missing.cmp") +
                                               " could not be read.\n\nThe file " + Path("missing.cmp") +
                                               " could not be read.",
                                           0),
              0u)
        << prompt.Calls()[0].text;

    prompt.Clear();
    // Makes the component's MergeMap call fail, so reading old.cmp succeeds and the failure comes
    // from the merge; the failure text follows the file name.
    ScriptFailures("TKVolcomp.Volcomp.MergeMap");
    EXPECT_EQ(CVolcompCorrection::Apply(*doc, Path("old.cmp"), Path("new.cmp")), 0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"The new Volcomp file " + Path("new.cmp") +
                                                      " could not be created.\n\nScripted failure of "
                                                      "TKVolcomp.Volcomp.MergeMap"});
    // A failed merge leaves no partial new.cmp behind.
    EXPECT_EQ(ReadFileText(Path("new.cmp")), "<missing>");
}

TEST_F(VolcompCorrectionTest, ARunAgainstTheMapsDirectionIsTurnedRound) {
    // The return run has one step more than the five-step outward run.
    CAxisData axis = YAxis({1.0, 2.0, 3.0, 4.0, 5.0}, {1.0, 2.0, 3.0, 4.0, 7.0, 100.0}, kPitch);
    axis.SetNominalIncrement(25.0);
    // A negative last argument builds the line against the map's direction: the increment is
    // negated, the start moves to the far end of the axis, and the averaged values are reversed.
    const CVolcompCorrection::Line against = CVolcompCorrection::BuildLine(axis, 0, kPitch, -30.0);
    EXPECT_DOUBLE_EQ(against.increment, -25.0);
    EXPECT_DOUBLE_EQ(against.start, kMapStartY + axis.GetAxisLenght());
    // The return list's extra step has no outward partner and is left out.
    EXPECT_EQ(against.values, (std::vector<double>{6.0, 4.0, 3.0, 2.0, 1.0}));
    const CVolcompCorrection::Line along = CVolcompCorrection::BuildLine(axis, 0, kPitch, 30.0);
    EXPECT_DOUBLE_EQ(along.increment, 25.0);
    EXPECT_DOUBLE_EQ(along.start, kMapStartY);
    // The last pair (5, 7) averages to 6; the other pairs are equal and keep their values.
    EXPECT_EQ(along.values, (std::vector<double>{1.0, 2.0, 3.0, 4.0, 6.0}));
}

} // namespace
