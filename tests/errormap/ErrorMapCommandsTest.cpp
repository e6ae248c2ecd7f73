/*
 * Tests CErrorMapCommands: computing a document's error map (Calculate Error Map), writing it to a
 * VolComp file with CreateCompFile2, the export dialogs, whether the commands are enabled, and the
 * checks that refuse implausible readings or ask about unmeasured components. RecordingMap
 * replaces a model's map, either through an ErrorMapHook given to the document or through
 * Options::createMap given to the export. It records which named axis sits in each slot and which
 * constants it received, then answers a scripted result and message. Tests read back the written
 * file, the ScriptedPrompt calls, the driver-free view hints and the event log traces, which
 * arrive in pairs.
 */
#include "errormap/ErrorMapCommands.h"

#include "app/AppData.h"
#include "document/DocumentView.h"
#include "document/FileChooser.h"
#include "document/StepPlausibility.h"
#include "document/UpdateHints.h"
#include "errormap/ErrorMap.h"
#include "framework/core/EventLog.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"
#include "tests/common/TestHome.h"
#include "tests/errormap/DocumentExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace errormap_test;

namespace {

// What a recording map was given when it was computed.
struct Fed {
    // Holds only the slots whose axis has a name, so a missing key means the slot was empty.
    std::map<enAxis, std::string> slots; // slot to the name of the axis in it
    std::string serialNo;
    // -1 marks that no map ever recorded the flag.
    int useStdDeflections = -1;
    double rollBarLength = 0.0;
    double skewX = 0.0;
    double stdDeflection = 0.0;
    // Set to 1 only inside ComputeErrorMap, so it tells whether a command reached the computation.
    int computed = 0;
};

// A map that remembers its inputs and answers as told.
class RecordingMap : public CErrorMap {
public:
    // Keeps a reference to fed, so the Fed must outlive every map the hook creates.
    RecordingMap(Fed& fed, int result, std::string message)
        : m_fed(fed), m_result(result), m_message(message) {}

    // Resets fed first, so values left over from an earlier computation cannot pass a check. On
    // success it sets machine type 129, the value the zero fixture's file starts with, and clears
    // m_modified; on failure it only hands back the scripted message.
    int ComputeErrorMap(std::string& message) override {
        m_fed = Fed();
        for (int slot = 0; slot < kNoOfSlots; ++slot)
            if (!Slot(enAxis(slot)).GetAxisName().empty())
                m_fed.slots[enAxis(slot)] = Slot(enAxis(slot)).GetAxisName();
        m_fed.serialNo = GetSerialNo();
        m_fed.useStdDeflections = IsStdDeflectionUsed();
        // Read back as rollBarLength; the constants test sets 123.5 through SetOffsetData and
        // expects that value here.
        m_fed.rollBarLength = Offset(3, 1, 0);
        m_fed.skewX = m_fixtureCorrection.GetSkewX();
        m_fed.stdDeflection = m_stdDeflection.GetParameter(1, 2);
        m_fed.computed = 1;
        message = m_message;
        if (m_result) {
            m_machineType = 129;
            m_modified = 0;
        }
        return m_result;
    }

private:
    Fed& m_fed;
    int m_result;
    std::string m_message;
};

// Starts from a measured axis, then overrides its type and gives it a name that identifies it in
// Fed::slots.
CAxisData Named(enAxisOfMeasurement aom, enAxisType type, const std::string& name) {
    CAxisData axis = MeasuredAxis(aom);
    axis.SetAxisType(type);
    axis.SetAxisName(name);
    return axis;
}

// Every kind of axis a document may hold, named after what it is.
std::vector<CAxisData> AllAxes() {
    // Eleven axes, one of each kind per direction plus a deflection line. Because every name is
    // unique, a slot map shows exactly which axis a model chose.
    return {Named(AOM_X, AT_RIGID, "X rigid"),         Named(AOM_X, AT_DEFLECTION, "X defl"),
            Named(AOM_X, AT_DEFLECTION_1, "X line 1"), Named(AOM_X, AT_DEFLECTION_2, "X line 2"),
            Named(AOM_Y, AT_RIGID, "Y rigid"),         Named(AOM_Y, AT_DEFLECTION, "Y defl"),
            Named(AOM_Y, AT_DEFLECTION_1, "Y line 1"), Named(AOM_Y, AT_DEFLECTION_2, "Y line 2"),
            Named(AOM_Z, AT_RIGID, "Z rigid"),         Named(AOM_Z, AT_DEFLECTION, "Z defl"),
            Named(AOM_Y, AT_DEFLECTION_LINE, "D line")};
}

// The model number is ignored: every document gets a RecordingMap that answers result and message.
// machineType reads back the 129 set on success.
ErrorMapHook RecordingHook(Fed& fed, int result = 1, const std::string& message = {}) {
    ErrorMapHook hook;
    hook.create = [&fed, result, message](int model) {
        return ErrorMapHook::Owner(new RecordingMap(fed, result, message), [](CErrorMap* m) { delete m; });
    };
    hook.machineType = [](const CErrorMap& map) { return map.GetMachineType(); };
    return hook;
}

// Records every update hint, in order, so a test can tell whether the views were told of a
// computed map.
class RecordingView : public CDocumentView {
public:
    void OnUpdate(CDocumentView*, int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

class ErrorMapCommandsTest : public ExportContextTest {
protected:
    // Checks the event log pair by pair. Each even entry is plain information with id 0, and the
    // odd entry after it repeats its text as an audit success with id 100. Only the even entries'
    // texts are returned.
    std::vector<std::string> TraceTexts() const {
        std::vector<std::string> texts;
        const std::vector<fw::CaptureEventLog::Entry> entries = log.Entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            const fw::CaptureEventLog::Entry& e = entries[i];
            // A trace is a plain entry and an audit-success entry with id 100.
            if (i % 2 == 0)
                EXPECT_EQ(e, (fw::CaptureEventLog::Entry{e.text, fw::kEventInformation, 0}));
            else
                EXPECT_EQ(e, (fw::CaptureEventLog::Entry{entries[i - 1].text, fw::kEventAuditSuccess, 100}));
            if (i % 2 == 0)
                texts.push_back(e.text);
        }
        return texts;
    }
};

// The zero fixture's export must match ZeroFixtureFile exactly. That file has 15 header lines plus
// 460 values, 475 CRLF lines in all. Its header is 98 bytes and the values 460 × 16 = 7360 bytes,
// 7458 bytes in all.
TEST_F(ErrorMapCommandsTest, TheZeroFixtureExportsAsTheExactVolCompFile) {
    std::unique_ptr<COrvaneDoc> doc = ZeroFixture();
    const CErrorMapCommands commands;
    ASSERT_EQ(commands.CreateCompFile2(*doc, Path("zero.cmp")), 1);
    const std::string text = ReadFileText(Path("zero.cmp"));
    EXPECT_EQ(text.size(), 7458u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 475);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 475);
    EXPECT_EQ(text, ZeroFixtureFile());
    EXPECT_EQ(TraceTexts(),
              (std::vector<std::string>{"Entered CreateCompFile", "CreateCompFile() MOVINGTABLEFLEXNO",
                                        "CreateCompFile() COMPUTE ERROR MAP",
                                        "CreateCompFile() BEFORE CREATE COMP FILE"}));
    EXPECT_TRUE(prompt.Calls().empty());
    // The export builds a map of its own: the document's stays as it was.
    EXPECT_EQ(doc->GetErrorMap()->IsCalculated(), 0);
}

TEST_F(ErrorMapCommandsTest, TheExtensionInAnyCaseChoosesTheFormat) {
    std::unique_ptr<COrvaneDoc> doc = ZeroFixture();
    std::vector<std::string> datTargets;
    CErrorMapCommands::Options options;
    // The writer checks that the map it is given is already calculated, and records only the path,
    // so no .dat file is created.
    options.datWriter = [&datTargets](CErrorMap& map, const std::string& path) {
        EXPECT_EQ(map.IsCalculated(), 1);
        datTargets.push_back(path);
        return 1;
    };
    const CErrorMapCommands mainProgram(options);
    const CErrorMapCommands exportProgram(CErrorMapCommands::Options{{false, false}, {}, {}});
    struct Case {
        const CErrorMapCommands* commands;
        const char* name;
        int result;
        bool cmpWritten;
        std::vector<std::string> dat;
        std::vector<std::string> prompts;
    };
    const Case cases[] = {
        {&mainProgram, "a.cmp", 1, true, {}, {}},
        {&mainProgram, "OUT.CMP", 1, true, {}, {}},
        {&mainProgram, "b.Dat", 1, false, {"b.Dat"}, {}},
        {&mainProgram, "c.txt", 0, false, {}, {}},
        {&exportProgram, "d.DAT", 0, false, {}, {CErrorMapCommands::kDatNotSupported}},
        {&exportProgram, "E.Cmp", 1, true, {}, {}},
        {&exportProgram, "f", 0, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.Clear();
        datTargets.clear();
        EXPECT_EQ(c.commands->CreateCompFile2(*doc, Path(c.name)), c.result);
        EXPECT_EQ(ReadFileText(Path(c.name)), c.cmpWritten ? ZeroFixtureFile() : "<missing>");
        std::vector<std::string> dat;
        for (const std::string& path : datTargets)
            dat.push_back(path.substr(path.rfind('/') + 1));
        EXPECT_EQ(dat, c.dat);
        EXPECT_EQ(PromptTexts(), c.prompts);
    }
}

// Each model's slots as Calculate Error Map fills them and as the export fills them. Models 2 and
// 3 differ: the export puts the Y or Z deflection axis into the slot. Models 4 and 5 record no
// slot in the export, and model 8 also feeds the four line axes.
TEST_F(ErrorMapCommandsTest, TheExportFeedsEachModelItsAxes) {
    using Slots = std::map<enAxis, std::string>;
    const Slots rigid = {{AXIS_X, "X rigid"}, {AXIS_Y, "Y rigid"}, {AXIS_Z, "Z rigid"}};
    const Slots column = {{AXIS_X, "X rigid"},   {AXIS_Y, "Y rigid"},   {AXIS_Z, "Z rigid"},
                          {AXIS_X1, "X line 1"}, {AXIS_X2, "X line 2"}, {AXIS_Y1, "Y line 1"},
                          {AXIS_Y2, "Y line 2"}};
    struct Case {
        int model;
        Slots calculated; // what Calculate Error Map feeds
        Slots exported;   // what the export feeds
        std::vector<std::string> modelTrace;
    };
    const Case cases[] = {
        {0, rigid, rigid, {"CreateCompFile() MOVINGTABLEFLEXNO"}},
        {7, rigid, rigid, {"CreateCompFile() MOVINGTABLEFLEXNO"}},
        {1, rigid, rigid, {}},
        {2,
         {{AXIS_X, "X rigid"}, {AXIS_Y, "Y rigid"}, {AXIS_Z, "Z rigid"}, {AXIS_D, "D line"}},
         {{AXIS_X, "X rigid"}, {AXIS_Y, "Y defl"}, {AXIS_Z, "Z rigid"}, {AXIS_D, "D line"}},
         {}},
        {3,
         {{AXIS_X, "X rigid"}, {AXIS_Y, "Y rigid"}, {AXIS_Z, "Z rigid"}, {AXIS_D, "D line"}},
         {{AXIS_X, "X rigid"}, {AXIS_Y, "Y rigid"}, {AXIS_Z, "Z defl"}, {AXIS_D, "D line"}},
         {}},
        {4, rigid, {}, {}},
        {5, rigid, {}, {}},
        {6, rigid, rigid, {"CreateCompFile() VCMCOLUMNFLEXNO"}},
        {8, column, column, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Fed fed;
        std::unique_ptr<COrvaneDoc> doc = MakeDocument(c.model, AllAxes(), "SN1", RecordingHook(fed));
        CCmmCalibrationTemplate calTemplate = doc->GetCalTemplate();
        // The same flag is set for every model, so only the model number changes what each command
        // feeds.
        calTemplate.UseStdDeflection(0);
        doc->SetCalTemplate(calTemplate);
        ASSERT_EQ(CErrorMapCommands::OnCalibrationCalculateVolcomp(*doc), 1);
        EXPECT_EQ(fed.slots, c.calculated);

        CErrorMapCommands::Options options;
        // The export gets its own RecordingMap from Options rather than the document's hook, so
        // the slots it records are those of the export alone.
        options.createMap = [&fed](int) {
            return ErrorMapHook::Owner(new RecordingMap(fed, 1, {}), [](CErrorMap* m) { delete m; });
        };
        fed = Fed();
        // Clearing the log after the calculation leaves only the export's traces for the
        // comparison below.
        log.Clear();
        EXPECT_EQ(CErrorMapCommands(options).CreateCompFile2(*doc, Path("m.cmp")), 1);
        EXPECT_EQ(fed.slots, c.exported);
        std::vector<std::string> traces = {"Entered CreateCompFile"};
        traces.insert(traces.end(), c.modelTrace.begin(), c.modelTrace.end());
        traces.push_back("CreateCompFile() COMPUTE ERROR MAP");
        traces.push_back("CreateCompFile() BEFORE CREATE COMP FILE");
        EXPECT_EQ(TraceTexts(), traces);
        prompt.QueueAnswer(fw::IDYES); // m.cmp exists from the case before
    }
}

// Each of the two commands must give the map the same document values: the serial with its space,
// the deflection flag, the offset, the fixture's skew X and the standard deflection parameter (1,
// 2).
TEST_F(ErrorMapCommandsTest, BothCommandsGiveTheMapTheDocumentsConstants) {
    Fed fed;
    std::unique_ptr<COrvaneDoc> doc = MakeDocument(0, AllAxes(), "SN 42", RecordingHook(fed));
    CCmmCalibrationTemplate calTemplate = doc->GetCalTemplate();
    COpticalOffsetData offsets;
    offsets.SetOffsetData(123.5, 39);
    calTemplate.SetOpticalOffsetData(offsets);
    CStdDeflection deflection;
    deflection.SetParameter(1, 2, 0.25);
    calTemplate.SetStdDeflection(deflection);
    calTemplate.UseStdDeflection(0);
    doc->SetCalTemplate(calTemplate);
    // The first argument is the value read back as skewX, 7.0.
    doc->SetFixCorrData(CFixCorrData(7.0, 0, 0, 0, 0, 0));

    CErrorMapCommands::Options options;
    options.createMap = [&fed](int) {
        return ErrorMapHook::Owner(new RecordingMap(fed, 1, {}), [](CErrorMap* m) { delete m; });
    };
    for (int command = 0; command < 2; ++command) {
        SCOPED_TRACE(command);
        fed = Fed();
        if (command == 0)
            ASSERT_EQ(CErrorMapCommands::OnCalibrationCalculateVolcomp(*doc), 1);
        else
            ASSERT_EQ(CErrorMapCommands(options).CreateCompFile2(*doc, Path("c.cmp")), 1);
        EXPECT_EQ(fed.serialNo, "SN 42");
        EXPECT_EQ(fed.useStdDeflections, 0);
        EXPECT_EQ(fed.rollBarLength, 123.5);
        EXPECT_EQ(fed.skewX, 7.0);
        EXPECT_EQ(fed.stdDeflection, 0.25);
    }
}

// The kErrorMapComputed hint is sent only when the computation returns 1. A failure with a message
// shows it with the exclamation icon, and a failure with an empty message shows nothing.
TEST_F(ErrorMapCommandsTest, CalculateTellsTheViewsOnlyOfAComputedMap) {
    struct Case {
        const char* what;
        int result;
        std::string message;
        std::vector<fw::ScriptedPrompt::Call> prompts;
        std::vector<int> hints;
    };
    const Case cases[] = {
        {"computed", 1, "", {}, {hint::kErrorMapComputed}},
        {"failed", 0, "too few steps", {{"too few steps", "", fw::MB_ICONEXCLAMATION, 0}}, {}},
        {"failed, the model told the operator", 0, "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.Clear();
        Fed fed;
        std::unique_ptr<COrvaneDoc> doc =
            MakeDocument(0, AllAxes(), "SN1", RecordingHook(fed, c.result, c.message));
        RecordingView view;
        doc->AddView(&view);
        EXPECT_TRUE(CErrorMapCommands::OnUpdateCalibrationCalculateVolcomp(*doc));
        EXPECT_EQ(CErrorMapCommands::OnCalibrationCalculateVolcomp(*doc), c.result);
        EXPECT_EQ(fed.computed, 1);
        EXPECT_EQ(view.hints, c.hints);
        ASSERT_EQ(prompt.Calls().size(), c.prompts.size());
        for (size_t i = 0; i < c.prompts.size(); ++i) {
            EXPECT_EQ(prompt.Calls()[i].text, c.prompts[i].text);
            EXPECT_EQ(prompt.Calls()[i].style, c.prompts[i].style);
        }
        doc->RemoveView(&view);
    }

    // A model outside the table has no map: nothing to compute, nothing to export.
    std::unique_ptr<COrvaneDoc> doc = MakeDocument(9, AllAxes());
    EXPECT_EQ(doc->GetErrorMap(), nullptr);
    EXPECT_FALSE(CErrorMapCommands::OnUpdateCalibrationCalculateVolcomp(*doc));
    EXPECT_FALSE(CErrorMapCommands::OnUpdateFileExportVolcomp(*doc));
    EXPECT_EQ(CErrorMapCommands::OnCalibrationCalculateVolcomp(*doc), 0);
    EXPECT_EQ(CErrorMapCommands().CreateCompFile2(*doc, Path("none.cmp")), 0);
    EXPECT_EQ(ReadFileText(Path("none.cmp")), "<missing>");
}

// A run the map would use that holds a reading no machine's error can be (a laser that stopped
// following the machine, one aligned to another axis), or a length error that changed from the
// step beside it by more than a machine's can, is named to the operator, with its axis, run and
// step; the map is not computed from it. A value of a run the map leaves out, the "no value" of a
// kind not measured and the straightness a roll line holds are no such reading.
TEST_F(ErrorMapCommandsTest, CalculateNamesTheAxisAndRunOfAReadingThatCannotBeRight) {
    // Builds a change that overwrites one stored value of the RUN_RETURN list, which the messages
    // call the in-run. Run index 1 is reported as run 2, and step k lies at k × 100 mm, so step 7
    // is 700.000 mm along the axis.
    const auto at = [](int run, int step, int type, double value) {
        return [=](CAxisData& axis) {
            CAxisData::Position place = axis.FindIndex(run, step, RUN_RETURN);
            CStepData s = axis.GetAt(run, place, RUN_RETURN);
            s.SetData(type, value, 1);
            axis.SetAt(run, place, s, RUN_RETURN, 0, 0, 0);
        };
    };
    const std::string told = "The error map was not calculated because run 2 of the Y-axis holds\n";
    const std::string what = "\nDelete that error of the run (Graph > Delete Selected Error of) and "
                             "measure it again.";
    // rest ends a message about a value out of bounds, changed ends one about a jump between
    // steps; both close with the same advice.
    const std::string rest = std::string("\n") + CStepPlausibility::kCause + what;
    const std::string changed = "\n" + fw::LoadString(ids::kStrStepChangeCause) + what;
    struct Case {
        const char* what;
        int model;
        enAxisOfMeasurement aom;
        std::function<void(CAxisData&)> change;
        std::string message; // empty: the map is computed
    };
    const Case cases[] = {
        {"linear far beyond", 0, AOM_Y, at(1, 7, DT_LINEAR, 698.8),
         told + "a linear error of 698.8000 mm at step 7 of the in-run (700.000 mm along the axis)." + rest},
        {"pitch beyond", 0, AOM_Y, at(1, 2, DT_PITCH, -0.2),
         told + "a pitch of -0.200000 rad at step 2 of the in-run (200.000 mm along the axis)." + rest},
        {"not a number", 0, AOM_Y, at(1, 0, DT_YAW, std::nan("")),
         told + "a yaw that is not a number at step 0 of the in-run (0.000 mm along the axis)." + rest},
        {"just within", 0, AOM_Y,
         [&](CAxisData& axis) {
             // 9.99 at all ten steps stays inside the linear bound, and because it is constant
             // there is no change from step to step.
             for (int k = 0; k < 10; ++k)
                 at(1, k, DT_LINEAR, 9.99)(axis);
         },
         ""},
        // 1 % of the 100 mm between the steps and 0.05 mm.
        {"a linear error that changes more than a machine's", 0, AOM_Y, at(1, 7, DT_LINEAR, 1.06),
         told +
             "a linear error of 1.0600 mm at step 7 of the in-run (700.000 mm along the axis):\nit changed "
             "by 1.0600 mm from step 6, 100.000 mm away." +
             changed},
        {"a straightness that changes back more than a machine's", 0, AOM_Y,
         [&](CAxisData& axis) {
             // Steps 0–3 hold 0 and steps 6–9 hold -1.1. Step 4 becomes -1.0, a change of 1.0,
             // which passes; step 5 becomes 0.1, a change of 1.1 from step 4, which is named.
             for (int k = 0; k < 10; ++k)
                 at(1, k, DT_HOR_STRAIGHTNESS, k < 4 ? 0.0 : -1.1)(axis);
             at(1, 4, DT_HOR_STRAIGHTNESS, -1.0)(axis);
             at(1, 5, DT_HOR_STRAIGHTNESS, 0.1)(axis);
         },
         told +
             "a horizontal straightness of 0.1000 mm at step 5 of the in-run (500.000 mm along the "
             "axis):\nit "
             "changed by 1.1000 mm from step 4, 100.000 mm away." +
             changed},
        {"a change a machine can have", 0, AOM_Y, at(1, 7, DT_LINEAR, -1.04), ""},
        {"an angle is held to its bound only", 0, AOM_Y, at(1, 7, DT_PITCH, 0.09), ""},
        {"a run the map leaves out", 0, AOM_Y,
         [&](CAxisData& axis) {
             at(1, 7, DT_LINEAR, 698.8)(axis);
             // With the linear usage of run 1 set to 0, the 698.8 is in a run the map leaves out,
             // so it is not checked.
             axis.SetUsageInEM(1, DT_LINEAR, 0);
         },
         ""},
        {"roll from straightness is a length", 0, AOM_Y,
         [&](CAxisData& axis) {
             // When roll comes from straightness, the 0.5 is judged as a length, not as an angle
             // past its bound, and kNoValue at step 4 counts as no reading.
             axis.SetRollMethod(RM_FROM_STRAIGHTNESS);
             at(1, 3, DT_ROLL, 0.5)(axis);
             at(1, 4, DT_ROLL, kNoValue)(axis);
         },
         ""},
        {"the deflection line of a model with one", 2, AOM_Y,
         [&](CAxisData& axis) {
             // Model 2 uses the deflection line, so its bad value is named under the D-axis.
             axis.SetAxisType(AT_DEFLECTION_LINE);
             at(1, 7, DT_LINEAR, 698.8)(axis);
         },
         "The error map was not calculated because run 2 of the D-axis holds\na linear error of 698.8000 mm "
         "at step 7 of the in-run (700.000 mm along the axis)." +
             rest},
        {"a deflection line the model does not use", 0, AOM_Y,
         [&](CAxisData& axis) {
             // Model 0 does not use a deflection line, so the same value is not checked and the
             // map is computed.
             axis.SetAxisType(AT_DEFLECTION_LINE);
             at(1, 7, DT_LINEAR, 698.8)(axis);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.Clear();
        std::vector<CAxisData> axes = {Rigid(MeasuredAxis(AOM_X)), Rigid(MeasuredAxis(AOM_Y)),
                                       Rigid(MeasuredAxis(AOM_Z))};
        CAxisData changed = MeasuredAxis(c.aom);
        // Adds run 1 with ten steps, 100 mm apart starting at 0, so the cases have a second run to
        // change.
        AddRun(changed, 1, Positions(0.0, 100.0, 10));
        c.change(changed);
        axes.push_back(changed);
        // A deflection line is added beside the three standard axes; any other changed axis takes
        // the place of the standard axis for its direction.
        if (changed.GetAxisType() != AT_DEFLECTION_LINE)
            axes.erase(axes.begin() + c.aom);
        Fed fed;
        std::unique_ptr<COrvaneDoc> doc = MakeDocument(c.model, axes, "SN1", RecordingHook(fed));
        // The deflection line is the document's own, not the Y axis standing in for it.
        CCmmCalibrationTemplate calTemplate = doc->GetCalTemplate();
        calTemplate.UseStdDeflection(0);
        doc->SetCalTemplate(calTemplate);
        RecordingView view;
        doc->AddView(&view);
        // A named reading stops the command before the map computes, so computed stays 0 and no
        // hint is sent.
        EXPECT_EQ(CErrorMapCommands::OnCalibrationCalculateVolcomp(*doc), c.message.empty() ? 1 : 0);
        EXPECT_EQ(fed.computed, c.message.empty() ? 1 : 0);
        if (c.message.empty()) {
            EXPECT_TRUE(prompt.Calls().empty());
        } else {
            ASSERT_EQ(prompt.Calls().size(), 1u);
            EXPECT_EQ(prompt.Calls()[0].text, c.message);
            EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONEXCLAMATION));
            EXPECT_TRUE(view.hints.empty());
        }
        doc->RemoveView(&view);
    }
}

// When the computation fails, the export stops. Model 4 shows its own rotary-table text. A
// document with no axes shows kIncompleteMessage with the hand icon. Neither writes a file.
TEST_F(ErrorMapCommandsTest, AFailedComputationEndsTheExport) {
    // The rotary-table models tell the operator themselves; a model's message gets the stop icon.
    std::unique_ptr<COrvaneDoc> table = MakeDocument(4, AllAxes());
    EXPECT_EQ(CErrorMapCommands().CreateCompFile2(*table, Path("table.cmp")), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(
        prompt.Calls()[0].text,
        "Error Map Creation for vertical CMM's with no\nflexibility and rotary table is not implemented.");

    prompt.Clear();
    std::unique_ptr<COrvaneDoc> empty = MakeDocument(0, {});
    EXPECT_EQ(CErrorMapCommands().CreateCompFile2(*empty, Path("empty.cmp")), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, CErrorMap::kIncompleteMessage);
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONHAND));
    for (const char* name : {"table.cmp", "empty.cmp"})
        EXPECT_EQ(ReadFileText(Path(name)), "<missing>");
    // The last trace is COMPUTE ERROR MAP, so the step after it, BEFORE CREATE COMP FILE, was
    // never reached.
    EXPECT_EQ(TraceTexts().back(), "CreateCompFile() COMPUTE ERROR MAP");
}

// Each export command opens its own dialog in data/SN1. The .cmp command preselects filter 1 and
// the .dat command filter 2. The folder is created, and a chosen .cmp is written as the zero
// fixture file.
TEST_F(ErrorMapCommandsTest, ExportCommandsAskWithTheirOwnDialogInTheDocumentsFolder) {
    std::unique_ptr<COrvaneDoc> doc = ZeroFixture();
    const CErrorMapCommands commands;
    ScriptedExportChooser chooser;
    const std::string folder = m_dataFolder + "/SN1";
    chooser.answer = folder + "/out.cmp";
    commands.OnFileExportVolcompCmp(*doc, chooser);
    chooser.answer.reset();
    // The cancelled .dat request still counts as the second request checked below.
    commands.OnFileExportVolcompDat(*doc, chooser);

    ASSERT_EQ(chooser.requests.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const CFileChooser::Request& r = chooser.requests[size_t(i)];
        EXPECT_EQ(r.title, "Export CMM volumetric compensation file...");
        EXPECT_EQ(r.okButtonText, "Export");
        EXPECT_EQ(r.filter, "T&K VolComp File (*.cmp) |*.cmp|QMX VolComp File (*.dat) |*.dat||");
        EXPECT_EQ(r.filterIndex, i + 1);
        EXPECT_EQ(r.defaultExt, i == 0 ? ".cmp" : ".dat");
        EXPECT_EQ(r.initialFolder, folder);
        EXPECT_EQ(r.initialName, "SN1");
    }
    EXPECT_TRUE(fw::Paths::IsFolder(folder));
    EXPECT_EQ(ReadFileText(folder + "/out.cmp"), ZeroFixtureFile());
    EXPECT_TRUE(prompt.Calls().empty());

    // A refused write is no export: the writer's message, then the command's.
    ASSERT_EQ(chmod((folder + "/out.cmp").c_str(), 0444), 0);
    chooser.answer = folder + "/out.cmp";
    commands.OnFileExportVolcompCmp(*doc, chooser);
    ASSERT_EQ(prompt.Calls().size(), 2u);
    // The second prompt is the command's own, with the hand icon; the first comes from the writer.
    EXPECT_EQ(prompt.Calls()[1].text, "The VolComp file could not be exported.");
    EXPECT_EQ(prompt.Calls()[1].style, unsigned(fw::MB_ICONHAND));

    // A base name that is no single folder name proposes the data folder and no name.
    std::unique_ptr<COrvaneDoc> odd = MakeDocument(0, AllAxes(), "../up");
    chooser.answer.reset();
    commands.OnFileExportVolcompCmp(*odd, chooser);
    EXPECT_EQ(chooser.requests.back().initialFolder, m_dataFolder);
    EXPECT_EQ(chooser.requests.back().initialName, "");

    // The folder the document is saved in, whatever the letters of its base name.
    const std::string umlaut = "\xC3\x84"
                               "123"; // the record's Latin-1 "\xC4" "123"
    std::unique_ptr<COrvaneDoc> named = MakeDocument(0, AllAxes(),
                                                     "\xC4"
                                                     "123");
    commands.OnFileExportVolcompCmp(*named, chooser);
    EXPECT_EQ(chooser.requests.back().initialFolder, m_dataFolder + "/" + umlaut);
    EXPECT_EQ(chooser.requests.back().initialName, umlaut);
    // The document's path is built from the same converted base name, with the .ovd extension.
    EXPECT_EQ(named->GetPathName(), m_dataFolder + "/" + umlaut + "/" + umlaut + ".ovd");
}

// A document with only X has 14 unmeasured components: X roll and yaw plus six for each of Y and
// Z, and Y's list starts with Linear. An export from unmeasured components asks yes/no before the
// dialog; No returns "" and writes nothing.
TEST_F(ErrorMapCommandsTest, AnExportFromUnmeasuredComponentsSaysWhichAndAsks) {
    // X measured for every kind but roll and yaw; in a second document Y and Z never measured.
    CAxisData x = Rigid(MeasuredAxis(AOM_X));
    for (int type : {DT_ROLL, DT_YAW})
        x.SetUsageInEM(0, type, 0);
    const std::vector<std::string> onlyX = CErrorMapCommands::UnmeasuredComponents(*MakeDocument(0, {x}));
    ASSERT_EQ(onlyX.size(), 14u);
    EXPECT_EQ(onlyX[2], "Y-axis Linear");
    EXPECT_EQ(onlyX.back(), "Z-axis Yaw");
    EXPECT_TRUE(CErrorMapCommands::UnmeasuredComponents(*ZeroFixture()).empty());
    std::unique_ptr<COrvaneDoc> doc =
        MakeDocument(0, {x, Rigid(MeasuredAxis(AOM_Y)), Rigid(MeasuredAxis(AOM_Z))});
    EXPECT_EQ(CErrorMapCommands::UnmeasuredComponents(*doc),
              (std::vector<std::string>{"X-axis Roll", "X-axis Yaw"}));

    const CErrorMapCommands commands;
    ScriptedExportChooser chooser;
    chooser.answer = Path("partial.cmp");
    prompt.QueueAnswer(fw::IDNO);
    EXPECT_EQ(commands.OnFileExportVolcompCmp(*doc, chooser), "");
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_NE(prompt.Calls()[0].text.find("not measured and are taken as zero:\n\n   X-axis Roll\n"),
              std::string::npos)
        << prompt.Calls()[0].text;
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_TYPEMASK, unsigned(fw::MB_YESNO));
    EXPECT_TRUE(chooser.requests.empty()) << "No asks before the file dialog";
    EXPECT_EQ(ReadFileText(Path("partial.cmp")), "<missing>");

    // Yes opens the dialog and returns the chosen path once the file is written.
    prompt.QueueAnswer(fw::IDYES);
    EXPECT_EQ(commands.OnFileExportVolcompCmp(*doc, chooser), Path("partial.cmp"));
    EXPECT_NE(ReadFileText(Path("partial.cmp")), "<missing>");
    // A map measured whole goes without the question.
    prompt.Clear();
    chooser.answer = Path("whole.cmp");
    EXPECT_EQ(commands.OnFileExportVolcompCmp(*ZeroFixture(), chooser), Path("whole.cmp"));
    EXPECT_TRUE(prompt.Calls().empty());
}

// The in-process export names a stored reading no machine can have by its axis, run and step, as
// Calculate Error Map does, before it asks about unmeasured components or shows the file dialog;
// writing the file from such a document (as the export program does) is refused the same way.
TEST_F(ErrorMapCommandsTest, AnExportNamesTheRunAndStepOfAReadingThatCannotBeRightBeforeAsking) {
    // Y frozen for its last step: 1.2 mm more than step 8, 100 mm before it.
    CAxisData y = Rigid(MeasuredAxis(AOM_Y));
    // Only the out-run's step 9 holds 1.2 mm. Coming from 0 at step 8, 100 mm away, that jump is
    // named.
    AddRun(y, 1, Positions(0.0, 100.0, 10),
           [](CStepData& step, double p) { step.SetData(DT_LINEAR, p == 900.0 ? 1.2 : 0.0, 1); });
    // An unmeasured component: the export would ask about it.
    for (int run : {0, 1})
        y.SetUsageInEM(run, DT_YAW, 0);
    std::unique_ptr<COrvaneDoc> doc =
        MakeDocument(0, {Rigid(MeasuredAxis(AOM_X)), y, Rigid(MeasuredAxis(AOM_Z))});
    // This proves the document would trigger the unmeasured question, so the refusal below is
    // shown to come before it.
    ASSERT_FALSE(CErrorMapCommands::UnmeasuredComponents(*doc).empty());
    const std::string told =
        "The compensation file was not written because run 2 of the Y-axis holds\na linear "
        "error of 1.2000 mm at step 9 of the out-run (900.000 mm along the axis):\nit changed "
        "by 1.2000 mm from step 8, 100.000 mm away.\n" +
        fw::LoadString(ids::kStrStepChangeCause) +
        "\nDelete that error of the run (Graph > Delete Selected Error of) and measure it "
        "again.";
    const CErrorMapCommands commands;
    ScriptedExportChooser chooser;
    chooser.answer = Path("frozen.cmp");
    // Both export commands refuse with the same message before any question or dialog, so the
    // chooser is never asked.
    EXPECT_EQ(commands.OnFileExportVolcompCmp(*doc, chooser), "");
    EXPECT_EQ(commands.OnFileExportVolcompDat(*doc, chooser), "");
    EXPECT_EQ(PromptTexts(), (std::vector<std::string>{told, told}));
    EXPECT_TRUE(chooser.requests.empty());

    prompt.Clear();
    // CreateCompFile2 refuses the same reading with the exclamation icon and leaves no file.
    EXPECT_EQ(commands.CreateCompFile2(*doc, Path("frozen.cmp")), 0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{told});
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONEXCLAMATION));
    EXPECT_EQ(ReadFileText(Path("frozen.cmp")), "<missing>");
}

// While the document holds a 6D wizard, export is disabled but Calculate Error Map stays enabled.
TEST_F(ErrorMapCommandsTest, ExportIsEnabledWithAMapAndNoOpenSixDWizard) {
    std::unique_ptr<COrvaneDoc> doc = ZeroFixture();
    EXPECT_TRUE(CErrorMapCommands::OnUpdateFileExportVolcomp(*doc));
    int wizard = 0;
    // Any non-null wizard pointer disables export; it is reset to null before the document is
    // destroyed.
    doc->SetWizard6d(reinterpret_cast<CPsCalWiz6d*>(&wizard));
    EXPECT_FALSE(CErrorMapCommands::OnUpdateFileExportVolcomp(*doc));
    EXPECT_TRUE(CErrorMapCommands::OnUpdateCalibrationCalculateVolcomp(*doc));
    doc->SetWizard6d(nullptr);
}

} // namespace
