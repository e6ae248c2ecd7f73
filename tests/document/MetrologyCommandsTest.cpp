// The document's metrology-test command (32982) and the axis data command (33040), through a
// dialogs interface that answers as the test says.
#include "document/DocumentCommands.h"

#include "app/AppData.h"
#include "app/CommandIds.h"
#include "document/DocumentView.h"
#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/core/AppContext.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/ScriptedPrompt.h"
#include "tests/common/TestHome.h"
#include "tests/document/HintLog.h"
#include "tests/document/RecordFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Dialogs fake that offers only the metrology test and the axis editor; its answers come from the
// public fields, and each set-up, showing and edit is recorded.
class MetrologyDialogs : public CDocumentDialogs {
public:
    bool Has(Dialog dialog) const override { return dialog == kMetrologyTest || dialog == kAxisEditor; }
    // Counts each call; with no answer set it reports cancel, otherwise it copies the settings
    // that the first test then finds passed to ShowAxisMeasurement.
    bool SetUpAxisMeasurement(AxisMeasSettings& s) override {
        ++setUps;
        if (!setUpAnswer)
            return false;
        s = *setUpAnswer;
        return true;
    }
    void ShowAxisMeasurement(COrvaneDoc&, const AxisMeasSettings& s) override { shown.push_back(s); }
    bool AxisMeasurementDevicesReady() const override { return ready; }
    std::string ReadCmmSerialNo() override { return serial; }
    bool IsCmmHomed() override { return homed; }
    // Records the data type the editor was opened with; with no editAnswer it reports cancel and
    // leaves the axis as it was.
    bool EditAxisData(CAxisData& axis, int type) override {
        editedType = type;
        if (!editAnswer)
            return false;
        axis = *editAnswer;
        return true;
    }

    bool ready = true;
    std::string serial = "12345678";
    bool homed = true;
    int setUps = 0;
    // The default set-up answer, read back in the first test as minutes 15, tests 4 and cycle 1.
    std::optional<AxisMeasSettings> setUpAnswer = AxisMeasSettings{15, 4, 1};
    std::vector<AxisMeasSettings> shown;
    int editedType = -1;
    std::optional<CAxisData> editAnswer;
};

class MetrologyCommands : public ::testing::Test {
protected:
    // Unlike the other command fixture, this document starts with no axes, and the commands get no
    // file chooser.
    MetrologyCommands() {
        m_app.SetDefFilePath(testing_support::MakeTempFolder("data"));
        fw::AppContext c;
        c.prompt = &prompt;
        c.appData = &m_app;
        m_scope.emplace(c);
        doc.AddView(&view);
    }
    ~MetrologyCommands() override { doc.RemoveView(&view); }

    CommandState State(unsigned id) const {
        CommandState state;
        EXPECT_TRUE(commands.OnUpdate(id, state)) << id;
        return state;
    }

    CAppData m_app;
    fw::ScriptedPrompt prompt;
    std::optional<fw::ScopedContext> m_scope;
    HintLog view;
    COrvaneDoc doc;
    MetrologyDialogs dialogs;
    CDocumentCommands commands{doc, dialogs};
};

// A fresh document is unnamed, so the command asks only for a file name, then stores that name,
// the controller's serial and kind 1 in the calibration information before showing the test with
// the set-up answer.
TEST_F(MetrologyCommands, TheTestStartsOnANamedMetrologyDocument) {
    EXPECT_TRUE(State(cmd::kMetrologyAxisMeasurement).enabled);
    EXPECT_FALSE(State(cmd::kMetrologyAxisMeasurement).checked);

    prompt.QueueInput("Line X");
    ASSERT_TRUE(commands.OnCommand(cmd::kMetrologyAxisMeasurement));
    EXPECT_EQ(prompt.InputPrompts(), std::vector<std::string>{CDocumentCommands::kAskFileName});
    const CCalInfo info = doc.GetCalInfo();
    EXPECT_EQ(info.GetKind(), 1);
    EXPECT_EQ(info.GetFileBaseName(), "Line X");
    EXPECT_EQ(info.GetCmmSerialNo(), "12345678");
    // The title stays the untitled name while the path set for the document contains the typed
    // name with .ovd.
    EXPECT_EQ(doc.GetTitle(), COrvaneDoc::kUntitledName);
    EXPECT_NE(doc.GetPathName().find("Line X.ovd"), std::string::npos) << "the automatic path";
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].minutes, 15u);
    EXPECT_EQ(dialogs.shown[0].tests, 4u);
    EXPECT_EQ(dialogs.shown[0].cycle, 1);

    // The named document asks for no name again.
    prompt.Clear();
    ASSERT_TRUE(commands.OnCommand(cmd::kMetrologyAxisMeasurement));
    EXPECT_TRUE(prompt.InputPrompts().empty());
    EXPECT_EQ(dialogs.shown.size(), 2u);

    // A non-null test dialog on the document shows the command checked; once it is cleared,
    // devices that are not ready disable the command.
    doc.SetAxisMeasDialog(reinterpret_cast<CDlgAxisMeasSetup*>(&dialogs));
    EXPECT_TRUE(State(cmd::kMetrologyAxisMeasurement).checked) << "checked while the dialog is open";
    doc.SetAxisMeasDialog(nullptr);
    dialogs.ready = false;
    EXPECT_FALSE(State(cmd::kMetrologyAxisMeasurement).enabled);
}

// While the test's dialog or a calibration wizard drives the CMM, no second set-up opens over it.
TEST_F(MetrologyCommands, NoSecondSetUpOpensWhileOneDrivesTheCmm) {
    // A metrology document with its name: nothing else would end the command before the set-up.
    CCalInfo info = doc.GetCalInfo();
    // Kind and name are set so that neither the replace question nor the name prompt can end the
    // command earlier.
    info.SetKind(CCalInfo::kKindMetrologyTest);
    info.SetFileBaseName("Line X");
    doc.ModifyCalInfo(info);
    // The document only holds the windows: any address stands for one.
    void* window = &dialogs;
    struct Case {
        const char* what;
        std::function<void(bool)> hold; // opens (true) or closes the set-up that drives the CMM
    };
    // Each case sets one of the three holders on the document and clears it again with nullptr.
    const Case cases[] = {
        {"the test's own dialog",
         [&](bool on) { doc.SetAxisMeasDialog(on ? static_cast<CDlgAxisMeasSetup*>(window) : nullptr); }},
        {"the 1-D calibration wizard",
         [&](bool on) { doc.SetWizard1d(on ? static_cast<CPsCalWiz1d*>(window) : nullptr); }},
        {"the 6-D calibration wizard",
         [&](bool on) { doc.SetWizard6d(on ? static_cast<CPsCalWiz6d*>(window) : nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hold(true);
        // While a holder is set the command is disabled, yet OnCommand still reports it handled
        // and does nothing: no set-up, no test shown, no message and no input prompt.
        EXPECT_FALSE(State(cmd::kMetrologyAxisMeasurement).enabled);
        ASSERT_TRUE(commands.OnCommand(cmd::kMetrologyAxisMeasurement));
        EXPECT_EQ(dialogs.setUps, 0) << "no set-up asked";
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_TRUE(prompt.Calls().empty());
        EXPECT_TRUE(prompt.InputPrompts().empty());
        c.hold(false);
        // Clearing the holder enables the command again, so the next case starts from the same
        // state.
        EXPECT_TRUE(State(cmd::kMetrologyAxisMeasurement).enabled);
    }
}

TEST_F(MetrologyCommands, EachRefusalEndsTheCommandBeforeTheDialog) {
    struct Case {
        const char* what;
        std::string serial;
        bool homed;
        std::vector<std::optional<std::string>> inputs;
        std::vector<std::string> told;
    };
    // A nullopt input is the cancelled prompt and an empty string the empty answer; only the
    // unhomed case tells the operator anything.
    const Case cases[] = {
        {"no serial, cancelled", "", true, {std::nullopt}, {}},
        {"no serial, empty answer", "", true, {std::string()}, {}},
        {"not homed", "12345678", false, {}, {CDocumentCommands::kNotHomed}},
        {"no file name", "12345678", true, {std::nullopt}, {}},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        dialogs.serial = c.serial;
        dialogs.homed = c.homed;
        // Inputs are queued in the order the command asks for them.
        for (const auto& input : c.inputs)
            prompt.QueueInput(input);
        ASSERT_TRUE(commands.OnCommand(cmd::kMetrologyAxisMeasurement));
        std::vector<std::string> told;
        for (const auto& call : prompt.Calls())
            told.push_back(call.text);
        EXPECT_EQ(told, c.told) << c.what;
        EXPECT_EQ(dialogs.setUps, 0) << c.what;
    }
    // A serial typed in goes into the calibration information.
    dialogs.serial.clear();
    dialogs.homed = true;
    // With no serial from the controller, the first input is taken as the serial and the second as
    // the file name.
    prompt.QueueInput("777");
    prompt.QueueInput("Typed");
    ASSERT_TRUE(commands.OnCommand(cmd::kMetrologyAxisMeasurement));
    EXPECT_EQ(doc.GetCalInfo().GetCmmSerialNo(), "777");
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

// A document of kind 2 with a measured axis gets a Yes/No question; No keeps its kind and axis,
// Yes replaces it with a new metrology document named by the next input.
TEST_F(MetrologyCommands, ACalibrationDocumentIsReplacedOnlyWhenTheOperatorAgrees) {
    CAxisData axis = fixtures::MeasuredAxis(AOM_X, AT_RIGID, "X - Axis", 1, 6);
    doc.AddTailAxisData(&axis, false);
    CCalInfo info = doc.GetCalInfo();
    info.SetKind(2);
    info.SetFileBaseName("Calib");
    doc.ModifyCalInfo(info);
    doc.SetModifiedFlag(false);

    prompt.QueueAnswer(fw::IDNO);
    ASSERT_TRUE(commands.OnCommand(cmd::kMetrologyAxisMeasurement));
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, CDocumentCommands::kCloseForMetrology);
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_YESNO | fw::MB_ICONQUESTION));
    EXPECT_EQ(doc.GetCalInfo().GetKind(), 2) << "No leaves the document alone";
    EXPECT_EQ(doc.GetAxisCount(), 1);

    prompt.QueueAnswer(fw::IDYES);
    // The name is asked because the replacing document is unnamed.
    prompt.QueueInput("Metro");
    ASSERT_TRUE(commands.OnCommand(cmd::kMetrologyAxisMeasurement));
    EXPECT_EQ(doc.GetAxisCount(), 0) << "a new document";
    EXPECT_EQ(doc.GetCalInfo().GetKind(), 1);
    EXPECT_EQ(doc.GetCalInfo().GetFileBaseName(), "Metro");
}

// The test would take the controller's serial number into the calibration information of the
// open document and store its runs beside those it holds: a document with measured data other than
// this CMM's metrology tests is replaced only when the operator agrees, with the wizard's question.
TEST_F(MetrologyCommands, ADocumentWithMeasuredDataIsReplacedOnlyWhenTheOperatorAgrees) {
    // The question comes only for measured data whose kind is not the metrology test or whose
    // serial differs from the controller's "12345678"; empty documents and this CMM's own tests go
    // straight on.
    const struct Case {
        const char* what;
        int32_t kind;
        const char* serial;
        bool measured;
        bool asks;
    } cases[] = {
        {"measured runs of no kind", CCalInfo::kKindNone, "", true, true},
        {"measured runs of another CMM's tests", CCalInfo::kKindMetrologyTest, "999", true, true},
        {"measured runs of this CMM's tests", CCalInfo::kKindMetrologyTest, "12345678", true, false},
        {"an empty document of no kind", CCalInfo::kKindNone, "", false, false},
        {"an empty document of another CMM", CCalInfo::kKindMetrologyTest, "999", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.SetModifiedFlag(false);
        // Each case starts from a new document with the modified flag cleared, so earlier cases
        // leave nothing behind.
        ASSERT_TRUE(doc.NewDocument());
        if (c.measured) {
            CAxisData axis = fixtures::MeasuredAxis(AOM_X, AT_RIGID, "X - Axis", 1, 6);
            doc.AddTailAxisData(&axis, false);
        }
        CCalInfo info = doc.GetCalInfo();
        info.SetKind(c.kind);
        info.SetCmmSerialNo(c.serial);
        // A base name is set so no name prompt follows.
        info.SetFileBaseName("Held");
        doc.ModifyCalInfo(info);
        doc.SetModifiedFlag(false);
        const size_t shown = dialogs.shown.size();

        prompt.Clear();
        // No is queued in every case; where no question comes, it stays unused until the next
        // Clear.
        prompt.QueueAnswer(fw::IDNO);
        ASSERT_TRUE(commands.OnCommand(cmd::kMetrologyAxisMeasurement));
        if (c.asks) {
            ASSERT_EQ(prompt.Calls().size(), 1u);
            EXPECT_EQ(prompt.Calls()[0].text, CDocumentCommands::kCloseForMetrology);
            EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_YESNO | fw::MB_ICONQUESTION));
            EXPECT_EQ(doc.GetCalInfo().GetKind(), c.kind) << "No leaves the calibration information alone";
            EXPECT_EQ(doc.GetCalInfo().GetCmmSerialNo(), c.serial);
            EXPECT_EQ(doc.GetAxisCount(), 1);
            EXPECT_EQ(dialogs.shown.size(), shown);
        } else {
            EXPECT_TRUE(prompt.Calls().empty()) << prompt.Calls().front().text;
            // Without a question the command takes over the document: the kind becomes the
            // metrology test, the serial the controller's, and one more test is shown.
            EXPECT_EQ(doc.GetCalInfo().GetKind(), CCalInfo::kKindMetrologyTest);
            EXPECT_EQ(doc.GetCalInfo().GetCmmSerialNo(), "12345678");
            EXPECT_EQ(dialogs.shown.size(), shown + 1);
        }
    }
}

// The editor receives the displayed data type; a cancelled edit sends no hint and leaves the
// document unmodified, while an accepted one replaces the axis, sends kDisplaySelection and marks
// the document.
TEST_F(MetrologyCommands, TheAxisEditorWorksOnTheDisplayedAxisAndType) {
    CAxisData axis = fixtures::MeasuredAxis(AOM_X, AT_RIGID, "X - Axis", 1, 6);
    doc.AddTailAxisData(&axis, false);
    doc.SetDisplayAxisSlot(AXIS_X);
    doc.SetDisplayAxisType(AT_RIGID);
    doc.SetDisplayDataType(DT_PITCH);
    doc.SetModifiedFlag(false);
    view.hints.clear();
    EXPECT_TRUE(State(cmd::kAxisDataEdit).enabled);

    ASSERT_TRUE(commands.OnCommand(cmd::kAxisDataEdit));
    EXPECT_EQ(dialogs.editedType, DT_PITCH);
    EXPECT_TRUE(view.hints.empty()) << "cancelled: nothing changes";
    EXPECT_FALSE(doc.IsModified());

    CAxisData edited = axis;
    edited.SetAxisName("edited");
    dialogs.editAnswer = edited;
    ASSERT_TRUE(commands.OnCommand(cmd::kAxisDataEdit));
    EXPECT_EQ(doc.GetAxis(0).GetAxisName(), "edited");
    EXPECT_EQ(view.hints.back(), hint::kDisplaySelection);
    EXPECT_TRUE(doc.IsModified());

    // With data type 6 displayed the command is still handled, but EditAxisData is never called.
    doc.SetDisplayDataType(6);
    dialogs.editedType = -1;
    ASSERT_TRUE(commands.OnCommand(cmd::kAxisDataEdit));
    EXPECT_EQ(dialogs.editedType, -1) << "environment data has no editor";
}

} // namespace
