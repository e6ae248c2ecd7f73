#include "shell/DocumentCommandTarget.h"

#include "app/CommandIds.h"
#include "document/DocumentDialogs.h"
#include "document/DocumentView.h"
#include "document/UpdateHints.h"
#include "errormap/ErrorMap.h"
#include "exporter/OrvGen.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/FileIO.h"
#include "framework/core/MessageBoxStyle.h"
#include "shell/MainFrame.h"
#include "tests/common/BuildTree.h"
#include "tests/errormap/DocumentExport.h"

#include <QAction>
#include <QWidget>

#include <cmath>
#include <set>

using namespace errormap_test;

namespace {

class HintView : public QWidget, public CDocumentView {
public:
    void OnUpdate(CDocumentView*, int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

// The rigid bridge with errors on every axis, so its file holds more than zeros.
std::unique_ptr<COrvaneDoc> ErringBridge() {
    auto errors = [](double scale) {
        return [scale](CStepData& step, double position) {
            step.SetData(DT_LINEAR, scale * 1e-5 * position, 1);
            step.SetData(DT_PITCH, scale * 1e-7 * position, 1);
        };
    };
    return MakeDocument(0, {Rigid(MeasuredAxis(AOM_X, errors(1.0))), Rigid(MeasuredAxis(AOM_Y, errors(-2.0))),
                            Rigid(MeasuredAxis(AOM_Z, errors(0.5)))});
}

// A main frame whose command chain holds the document's commands.
class FrameDocumentCommands : public ExportContextTest {
protected:
    FrameDocumentCommands() { frame.SetDocumentCommands(&target); }

    bool Run(unsigned id) {
        // As before a menu opens: the actions take the states the chain gives them.
        frame.Commands().UpdateAll();
        QAction* action = frame.Commands().Action(id);
        if (!action->isEnabled())
            return false;
        action->trigger();
        return true;
    }

    // What the export library writes for the document.
    std::string OrvBugFile() {
        fw::ArchiveWriter ar;
        doc->Serialize(ar);
        const std::string image = Path("image.ovd");
        EXPECT_TRUE(fw::WriteFileAtomic(image, ar.Bytes()));
        EXPECT_EQ(OrvGen().CreateCompFileDeserialize(Path("orvbug.cmp"), image), 1);
        return ReadFileText(Path("orvbug.cmp"));
    }

    std::unique_ptr<COrvaneDoc> doc = ErringBridge();
    CMainFrame frame{app, *doc, nullptr};
    CDocumentDialogs dialogs; // none built: every dialog answers Cancel
    ScriptedExportChooser chooser;
    CDocumentCommandTarget target{*doc, dialogs, chooser, &frame};
};

TEST_F(FrameDocumentCommands, F9ComputesTheMapAndTheErrorMapViewHearsOfIt) {
    HintView* view = nullptr;
    frame.RegisterView(cmd::kViewGraphErrorMap, [&view](COrvaneDoc&) { return view = new HintView; });
    frame.OnChooseView(cmd::kViewGraphErrorMap);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(doc->GetErrorMap()->GetMachineType(), 129);
    ASSERT_TRUE(Run(cmd::kCalculateErrorMap));
    EXPECT_EQ(view->hints.back(), hint::kErrorMapComputed);
    EXPECT_TRUE(PromptTexts().empty());
    EXPECT_EQ(frame.StatusText(0), "The error map was calculated");
    EXPECT_NE(frame.Commands().Action(cmd::kCalculateErrorMap)->shortcut().toString(), "");

    // Without a map object neither the calculation nor the exports are offered.
    doc->InitializeErrorMap(1);
    for (unsigned id :
         {cmd::kCalculateErrorMap, cmd::kExportVolCompCmp, cmd::kExportVolCompDat, cmd::kFileExportVolComp})
        EXPECT_FALSE(frame.Commands().Query(id).Enabled()) << id;
}

TEST_F(FrameDocumentCommands, CmpExportFromTheMenuWritesWhatOrvBugWrites) {
    chooser.answer = Path("menu.cmp");
    ASSERT_TRUE(Run(cmd::kExportVolCompCmp));
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].okButtonText, "Export");
    EXPECT_EQ(chooser.requests[0].filterIndex, 1);
    const std::string written = ReadFileText(Path("menu.cmp"));
    EXPECT_NE(written, "<missing>");
    EXPECT_EQ(written, OrvBugFile());
    EXPECT_TRUE(PromptTexts().empty());
    EXPECT_EQ(frame.StatusText(0), "The error map was exported to " + Path("menu.cmp"));

    // A cancelled dialog exported nothing and says nothing.
    frame.SetStatusText(0, "Ready");
    chooser.answer.reset();
    ASSERT_TRUE(Run(cmd::kExportVolCompCmp));
    EXPECT_EQ(frame.StatusText(0), "Ready");
}

// No to replacing the file chosen keeps it and ends the export there, as a cancel does; Yes replaces
// it.
TEST_F(FrameDocumentCommands, NoToOverwritingTheChosenFileKeepsItAndSaysNothingMore) {
    const std::string question =
        "A file with the same filename exists already.\nDo you want to overwrite this file?";
    ASSERT_TRUE(fw::WriteFileAtomic(Path("menu.cmp"), std::string("old\r\n")));
    chooser.answer = Path("menu.cmp");
    ASSERT_TRUE(Run(cmd::kExportVolCompCmp)); // the question's default: No
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{question});
    EXPECT_EQ(ReadFileText(Path("menu.cmp")), "old\r\n");

    prompt.Clear();
    prompt.QueueAnswer(fw::IDYES);
    ASSERT_TRUE(Run(cmd::kExportVolCompCmp));
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{question});
    EXPECT_EQ(ReadFileText(Path("menu.cmp")), OrvBugFile());
    EXPECT_EQ(frame.StatusText(0), "The error map was exported to " + Path("menu.cmp"));
}

TEST_F(FrameDocumentCommands, AFailedCalculationOrExportReplacesTheLastSuccess) {
    ASSERT_TRUE(Run(cmd::kCalculateErrorMap));
    chooser.answer = Path("menu.cmp");
    ASSERT_TRUE(Run(cmd::kExportVolCompCmp));
    ASSERT_EQ(frame.StatusText(0), "The error map was exported to " + Path("menu.cmp"));

    // A file chosen in a folder that is not there: nothing is written.
    chooser.answer = Path("no such folder/menu.cmp");
    ASSERT_TRUE(Run(cmd::kExportVolCompCmp));
    EXPECT_FALSE(PromptTexts().empty()) << "the failure is told";
    EXPECT_EQ(frame.StatusText(0), "No compensation file was exported");

    // An axis whose run holds three steps: too few for a map.
    CAxisData x = doc->GetAxis(0);
    for (int run = 0; run < CAxisData::GetMaxNoOfRuns(); ++run)
        x.RemoveAll(run);
    for (int i = 0; i < 3; ++i)
        for (enRunDir dir : {RUN_OUTWARD, RUN_RETURN})
            x.AddTail(0, CStepData(AOM_X, 100.0 * i, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData()), dir, DTB_ALL);
    doc->SetAxisDataAt(0, x, false);
    frame.SetStatusText(0, "The error map was calculated");
    ASSERT_TRUE(Run(cmd::kCalculateErrorMap));
    EXPECT_EQ(frame.StatusText(0), "The error map was not calculated");
}

TEST_F(FrameDocumentCommands, OrvportExportFromTheMenuWritesTheSameFile) {
    target.SetExportProgramFolder(CONFIRMING_ORVPORT_FOLDER);
    chooser.answer = Path("orvport.cmp");
    ASSERT_TRUE(Run(cmd::kFileExportVolComp));
    EXPECT_EQ(ReadFileText(Path("orvport.cmp")), OrvBugFile());
    EXPECT_EQ(frame.StatusText(0), "The error map was exported to " + Path("orvport.cmp"));
}

// While Orvport writes the next file the pane no longer says that the last export went.
TEST_F(FrameDocumentCommands, TheLastExportsNoteGoesWhileOrvportMakesTheNext) {
    target.SetExportProgramFolder(CONFIRMING_ORVPORT_FOLDER);
    chooser.answer = Path("first.cmp");
    ASSERT_TRUE(Run(cmd::kFileExportVolComp));
    ASSERT_EQ(frame.StatusText(0), "The error map was exported to " + Path("first.cmp"));

    std::set<std::string> shownMeanwhile;
    fw::Context().keepWindowsPainted = [&] { shownMeanwhile.insert(frame.StatusText(0)); };
    chooser.answer = Path("second.cmp");
    ASSERT_TRUE(Run(cmd::kFileExportVolComp));
    EXPECT_EQ(shownMeanwhile, std::set<std::string>{"Ready"});
    EXPECT_EQ(frame.StatusText(0), "The error map was exported to " + Path("second.cmp"));
}

TEST_F(FrameDocumentCommands, GraphAidsFollowTheFrameViewRule) {
    // Only the measured-data graph offers them, and there the document keeps their state.
    EXPECT_FALSE(frame.Commands().Query(cmd::kRemoveSlope).Enabled());
    frame.RegisterView(cmd::kViewGraph, [](COrvaneDoc&) { return new HintView; });
    frame.OnChooseView(cmd::kViewGraph);
    ASSERT_TRUE(Run(cmd::kRemoveSlope));
    EXPECT_EQ(doc->GetRemoveSlope(), 1);
    EXPECT_TRUE(frame.Commands().Query(cmd::kRemoveSlope).Checked());
}

} // namespace
