/*
 * Tests the file export that hands the document to a separate export program. CVolCompExport asks
 * for a target through the chooser, writes the document image and the target name into the
 * hand-over files, starts the program from a given folder and waits for it. Each test gives the
 * exporter a folder holding a small shell script under the program's name, so whether the program
 * is missing, slow, writing or not writing the target is chosen per test. The cases cover checks
 * made before anything is handed over, the lock that lets only one export run at a time, and
 * refusal of links or unwritable paths among the private files.
 */
#include "exporter/HandOverFiles.h"
#include "exporter/HandOverLock.h"
#include "exporter/VolCompExport.h"

#include "document/OrvaneDoc.h"
#include "framework/core/AppContext.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/OwnFolder.h"
#include "framework/core/Paths.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/exporter/ExportFixture.h"

#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

using namespace exporter_test;

namespace {

class HandOver : public ExportFixture {
protected:
    // A stand-in for the export program in a folder of its own: a script with the body given.
    std::string FakeProgramFolder(const std::string& body) {
        // Each call makes a new folder, so a test can hold several programs side by side. The
        // script gets a shell line prepended and is made executable, because the exporter starts
        // it as a program.
        const std::string folder = testing_support::MakeTempFolder("bin");
        const std::string program = folder + "/Orvport";
        EXPECT_TRUE(fw::WriteFileAtomic(program, "#!/bin/sh\n" + body));
        EXPECT_EQ(chmod(program.c_str(), 0755), 0);
        return folder;
    }

    std::vector<std::string> Traces() const {
        std::vector<std::string> texts;
        // Keeps only audit-success entries with event id 100, which carry the export's
        // step-by-step trace, as the expectations below show.
        for (const fw::CaptureEventLog::Entry& e : log.Entries())
            if (e.type == fw::kEventAuditSuccess && e.eventId == 100)
                texts.push_back(e.text);
        return texts;
    }

    // Built for each test from the erring bridge, so its compensation file holds non-zero values;
    // single tests replace it.
    std::unique_ptr<COrvaneDoc> doc = ErringBridge();
    ScriptedExportChooser chooser;
};

TEST_F(HandOver, TheImageIsTheDocumentFileAndAMissingProgramIsReportedAfterBothFilesExist) {
    const std::string target = Path("machine.cmp");
    chooser.answer = target;
    const std::string emptyFolder = testing_support::MakeTempFolder("nobin");
    // The folder is empty, so starting the program fails after both hand-over files are already
    // written.
    CVolCompExport(emptyFolder).OnFileExportVolcomp(*doc, chooser);

    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(
        prompt.Calls()[0].text,
        "The export program Orvport could not be started from the folder " + emptyFolder +
            ".\nCause: No such file or directory\n\nOrvport is installed in the same folder as the Orvane "
            "program; install Orvane again if it is missing there.");
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONHAND));
    // The name file holds just the chosen target path.
    EXPECT_EQ(ReadFileText(CHandOverFiles::NamePath()), target);
    const std::string image = ReadFileText(CHandOverFiles::ImagePath());
    // The trace ends at the attempted start, with the target and the program path appended to
    // their lines.
    EXPECT_EQ(Traces(),
              (std::vector<std::string>{"Entered VolComp Export Function OnFileExportVolComp()",
                                        "OnFileExportVolComp() - Before CFileDialogEx dialog creation",
                                        "OnFileExportVolComp() - Before CFileDialogEx doModal",
                                        "OnFileExportVolComp() - Do Modal IDOK" + target,
                                        "Before EXE Open" + emptyFolder + "/Orvport"}));
    EXPECT_EQ(ReadFileText(target), "<missing>");

    // The unsaved document stays as it was: modified, with its own path.
    EXPECT_TRUE(doc->IsModified());
    const std::string ownPath = doc->GetPathName();
    // The export does not save the document under its own path.
    EXPECT_EQ(ReadFileText(ownPath), "<missing>");
    // Saved as ".ovd", it is byte for byte the image.
    ASSERT_TRUE(doc->OnSaveDocument(Path("saved.ovd")));
    // Saving the same document as .ovd yields exactly the image bytes, so the image is the
    // document's own file format.
    EXPECT_EQ(ReadFileText(Path("saved.ovd")), image);

    // The hand-over folder is the user's own.
    struct stat st;
    ASSERT_EQ(stat(fw::Paths::PrivateFolder().c_str(), &st), 0);
    // Only the owner may read, write or enter the folder that holds the hand-over files.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A stored reading no machine can have (here a linear error that changes by 2 mm over 100 mm) is
// named before the question about unmeasured components, the file dialog and the export program.
TEST_F(HandOver, AReadingNoMachineCanHaveIsRefusedBeforeAnythingIsAsked) {
    // Only the step at 300 mm holds 2.0 mm, so from step 2 at 200 mm the linear error changes by
    // 2.0 mm over 100 mm, as the expected text gives.
    doc = MakeDocument(0, {Rigid(MeasuredAxis(AOM_X, [](CStepData& step, double x) {
                           step.SetData(DT_LINEAR, x == 300.0 ? 2.0 : 0.0, 1);
                       }))});
    // The document also has unmeasured components, so the reading check has to come first and be
    // the only prompt.
    ASSERT_FALSE(CErrorMapCommands::UnmeasuredComponents(*doc).empty());
    chooser.answer = Path("machine.cmp");
    const std::string started = Path("started");
    // An empty return means nothing was exported; the script would create the started marker if
    // the program ran.
    EXPECT_EQ(
        CVolCompExport(FakeProgramFolder("touch '" + started + "'\n")).OnFileExportVolcomp(*doc, chooser),
        "");
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(
        prompt.Calls()[0].text.rfind("The compensation file was not written because run 1 of the X-axis "
                                     "holds\na linear error of 2.0000 mm at step 3 of the out-run "
                                     "(300.000 mm along the axis):\nit changed by 2.0000 mm from step 2, "
                                     "100.000 mm away.\n",
                                     0),
        0u)
        << prompt.Calls()[0].text;
    // This refusal uses the exclamation icon, not the hand icon used for start and write failures.
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONEXCLAMATION));
    // No file dialog was opened.
    EXPECT_TRUE(chooser.requests.empty());
    EXPECT_FALSE(fw::Paths::Exists(started));
    EXPECT_FALSE(fw::Paths::Exists(CHandOverFiles::ImagePath()));
    EXPECT_EQ(ReadFileText(Path("machine.cmp")), "<missing>");
}

TEST_F(HandOver, TheDialogProposesTheSettingsFileTypeAndCancelHandsNothingOver) {
    // The settings' file type picks the filter index, type + 1, and the default extension: 0 gives
    // index 1 and .cmp, and 1 gives index 2 and .dat.
    for (unsigned type : {0u, 1u}) {
        SCOPED_TRACE(type);
        app.SetVolCompFileType(type);
        // No answer is set on the chooser here, and the checks below show the dialog ends
        // cancelled, with no hand-over and no program start.
        CVolCompExport(testing_support::MakeTempFolder("nobin")).OnFileExportVolcomp(*doc, chooser);
        const CFileChooser::Request& r = chooser.requests.back();
        EXPECT_EQ(r.title, "Export CMM volumetric compensation file...");
        EXPECT_EQ(r.okButtonText, "Export");
        EXPECT_EQ(r.filter, "VolComp File (*.cmp) |*.cmp||");
        EXPECT_EQ(r.filterIndex, int(type) + 1);
        EXPECT_EQ(r.defaultExt, type == 1 ? ".dat" : ".cmp");
        EXPECT_EQ(r.initialFolder, m_folder + "/data/SN1");
        EXPECT_EQ(r.initialName, "SN1");
    }
    // The proposed folder under data is created even though the dialog was cancelled.
    EXPECT_TRUE(fw::Paths::IsFolder(m_folder + "/data/SN1"));
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_FALSE(fw::Paths::Exists(CHandOverFiles::ImagePath()));
    EXPECT_FALSE(fw::Paths::Exists(CHandOverFiles::NamePath()));
    // The last trace is the one before the modal dialog; with no IDOK trace, nothing further ran.
    EXPECT_EQ(Traces().back(), "OnFileExportVolComp() - Before CFileDialogEx doModal");
}

TEST_F(HandOver, TheMainProgramWaitsUntilTheExportProgramHasEnded) {
    const std::string marker = Path("marker");
    // The program finds both files complete, takes a while, and leaves a trace of what it read.
    const std::string folder =
        FakeProgramFolder("sleep 0.3\ncat '" + CHandOverFiles::NamePath() + "' > '" + marker +
                          ".part' && mv '" + marker + ".part' '" + marker + "'\n");
    chooser.answer = Path("out.cmp");
    // The windows keep painting while it runs.
    int painted = 0;
    // A copy of the current context with a painting hook; the scoped context installs it only for
    // the export call.
    fw::AppContext painting = fw::Context();
    painting.keepWindowsPainted = [&] { ++painted; };
    {
        fw::ScopedContext scope(painting);
        CVolCompExport(folder).OnFileExportVolcomp(*doc, chooser);
    }
    // The marker already holds the target when the call returns, so the export waited until the
    // program had read the name file and ended.
    EXPECT_EQ(ReadFileText(marker), Path("out.cmp"));
    EXPECT_TRUE(prompt.Calls().empty());
    // The hook ran more than twice during the 0.3 s wait, so the wait keeps calling it instead of
    // blocking once.
    EXPECT_GT(painted, 2);
}

TEST_F(HandOver, TheExportNamesTheFileOnlyWhenTheProgramWroteIt) {
    chooser.answer = Path("written.cmp");
    // The return value is the target path once the program has written that file.
    EXPECT_EQ(CVolCompExport(FakeProgramFolder("echo map > '" + Path("written.cmp") + "'\n"))
                  .OnFileExportVolcomp(*doc, chooser),
              Path("written.cmp"));
    // A program that ends without writing (the operator declined, or it failed) exported nothing.
    chooser.answer = Path("untouched.cmp");
    // The script exits successfully without creating the target, and the export returns an empty
    // string.
    EXPECT_EQ(CVolCompExport(FakeProgramFolder("exit 0\n")).OnFileExportVolcomp(*doc, chooser), "");
}

TEST_F(HandOver, OnlyOneExportUsesTheHandOverFilesAtATime) {
    const std::string marker = Path("started");
    const std::string folder = FakeProgramFolder("touch '" + marker + "'\n");
    chooser.answer = Path("out.cmp");
    {
        // Holding the lock here stands in for an export already running.
        CHandOverLock running;
        ASSERT_TRUE(running.TryAcquire());
        CVolCompExport(folder).OnFileExportVolcomp(*doc, chooser);
        // The export stops with kExportRunningMessage before starting the program or writing the
        // image.
        EXPECT_EQ(PromptTexts(), (std::vector<std::string>{CVolCompExport::kExportRunningMessage}));
        EXPECT_FALSE(fw::Paths::Exists(marker));
        EXPECT_FALSE(fw::Paths::Exists(CHandOverFiles::ImagePath()));
        // The lock is the export's own: a second holder is refused.
        CHandOverLock second;
        EXPECT_FALSE(second.TryAcquire());
    }
    // The lock is released at the end of the block, so the same export now runs through without a
    // prompt.
    prompt.Clear();
    CVolCompExport(folder).OnFileExportVolcomp(*doc, chooser);
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_TRUE(fw::Paths::Exists(marker));
    // The finished export gave the lock back.
    CHandOverLock after;
    // An acquire succeeds afterwards, so the export gives the lock back when it finishes.
    EXPECT_TRUE(after.TryAcquire());
}

TEST_F(HandOver, ATargetWithALineBreakIsRefused) {
    // The name file stores the target as its text, as the first test shows; a target containing a
    // line break is stopped before that file is written.
    chooser.answer = Path("out\n.cmp");
    CVolCompExport(testing_support::MakeTempFolder("nobin")).OnFileExportVolcomp(*doc, chooser);
    EXPECT_EQ(PromptTexts(), (std::vector<std::string>{"The file name must not contain a line break."}));
    EXPECT_FALSE(fw::Paths::Exists(CHandOverFiles::NamePath()));
}

TEST_F(HandOver, TheProgramStartsOrvportFromItsOwnFolder) {
    const CVolCompExport exporter;
    // Without a folder given, the program path is the executable's own folder plus the program
    // name.
    EXPECT_EQ(exporter.ProgramPath(), fw::Paths::ExecutableFolder() + "/Orvport");
    // The build puts the export program beside the programs that start it.
    EXPECT_EQ(access(exporter.ProgramPath().c_str(), X_OK), 0);
    // The menu update reports the export as available for this document.
    EXPECT_TRUE(CVolCompExport::OnUpdateFileExportVolcomp(*doc));
}

TEST_F(HandOver, AHandOverFileThatCannotBeWrittenStopsTheExport) {
    const std::string marker = Path("started");
    const std::string folder = FakeProgramFolder("touch '" + marker + "'\n");
    chooser.answer = Path("out.cmp");
    // A folder where the image belongs cannot be replaced by it.
    ASSERT_TRUE(fw::Paths::MakeFolders(CHandOverFiles::ImagePath()));
    CVolCompExport(folder).OnFileExportVolcomp(*doc, chooser);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    // The message names the image path and uses the hand icon; neither the program start nor the
    // name file follows the failed image.
    EXPECT_NE(prompt.Calls()[0].text.find(CHandOverFiles::ImagePath()), std::string::npos);
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONHAND));
    EXPECT_FALSE(fw::Paths::Exists(marker));
    EXPECT_FALSE(fw::Paths::Exists(CHandOverFiles::NamePath()));
    // The fixture's unlink cannot remove a directory, so it is removed here to keep the image path
    // free for later tests.
    rmdir(CHandOverFiles::ImagePath().c_str());
}

TEST_F(HandOver, ALinkPlantedAsTheLockIsNamedAsSuchAndNothingIsHandedOver) {
    const std::string lock = CHandOverLock::LockPath();
    // The lock path is replaced by a symbolic link to a path in the test folder that does not
    // exist.
    unlink(lock.c_str());
    ASSERT_EQ(symlink(Path("elsewhere").c_str(), lock.c_str()), 0);
    chooser.answer = Path("out.cmp");
    CVolCompExport(FakeProgramFolder("touch '" + Path("started") + "'\n")).OnFileExportVolcomp(*doc, chooser);
    // Removed straight after the call, before the checks, so the lock path is free for later tests
    // whatever the checks show.
    unlink(lock.c_str());
    EXPECT_EQ(PromptTexts(), (std::vector<std::string>{"The lock file of the export\n" + lock +
                                                       "\nis not a regular file of this user."}));
    EXPECT_FALSE(fw::Paths::Exists(Path("started")));
    EXPECT_FALSE(fw::Paths::Exists(Path("elsewhere")));
    EXPECT_FALSE(fw::Paths::Exists(CHandOverFiles::ImagePath()));
}

TEST_F(HandOver, LinksPlantedAtBothPrivateFoldersAreRefusedByNameAndNothingIsWrittenWhereTheyLead) {
    // Another user's folder behind the session's runtime folder and behind the cache folder.
    const std::string runtime = testing_support::MakeTempFolder("runtime");
    const std::string cache = testing_support::MakeTempFolder("cache");
    const std::string elsewhere = testing_support::MakeTempFolder("elsewhere");
    // Both candidate private folders are symbolic links into one shared folder.
    ASSERT_EQ(symlink(elsewhere.c_str(), (runtime + "/Orvane").c_str()), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), (cache + "/Orvane").c_str()), 0);
    const testing_support::ScopedEnvVar cacheHome("XDG_CACHE_HOME", cache);
    const std::string marker = Path("started");
    const std::string folder = FakeProgramFolder("touch '" + marker + "'\n");
    chooser.answer = Path("out.cmp");
    // With XDG_RUNTIME_DIR set, the private folder is looked for under it. With it empty, the
    // folder under XDG_CACHE_HOME is used, and the refusal names that link instead.
    for (const bool withRuntime : {true, false}) {
        SCOPED_TRACE(withRuntime ? "with a runtime folder" : "without one");
        prompt.Clear();
        const testing_support::ScopedEnvVar runtimeDir("XDG_RUNTIME_DIR", withRuntime ? runtime : "");
        const std::string link = (withRuntime ? runtime : cache) + "/Orvane";
        CVolCompExport(folder).OnFileExportVolcomp(*doc, chooser);
        // The message nests the link text from OwnFolder's format inside the exporter's
        // no-private-folder format.
        EXPECT_EQ(PromptTexts(), (std::vector<std::string>{fw::Format(
                                     CVolCompExport::kNoPrivateFolderFormat,
                                     fw::Format(fw::OwnFolder::kLinkFormat, link.c_str()).c_str())}));
        EXPECT_EQ(prompt.Calls().back().style, unsigned(fw::MB_ICONHAND));
        std::error_code error;
        // is_empty with an error code returns false on error, so a folder that cannot be read
        // fails the check.
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere, error)) << "nothing is made where the links lead";
        EXPECT_FALSE(fw::Paths::Exists(marker));
        EXPECT_EQ(ReadFileText(Path("out.cmp")), "<missing>");
    }
}

TEST_F(HandOver, AnImageTooBigForMemoryFailsWithAMessageAndKeepsTheDocument) {
    // A document whose image cannot be allocated.
    class TooBig : public COrvaneDoc {
    public:
        using COrvaneDoc::Serialize;
        // Writes the base document, then throws bad_alloc, as when the image buffer cannot grow.
        void Serialize(fw::ArchiveWriter& ar) const override {
            COrvaneDoc::Serialize(ar);
            throw std::bad_alloc();
        }
    } big;
    // Marked modified, so the test can show that the failed export leaves the flag set.
    big.SetModifiedFlag(true);
    chooser.answer = Path("out.cmp");
    CVolCompExport(FakeProgramFolder("touch '" + Path("started") + "'\n")).OnFileExportVolcomp(big, chooser);
    // After the question about the components the empty document does not measure.
    ASSERT_FALSE(PromptTexts().empty());
    // The memory failure is reported as a failure to write the image, with its own cause text.
    EXPECT_EQ(PromptTexts().back(), "The file " + CHandOverFiles::ImagePath() +
                                        " for the export program could not be written.\n\n"
                                        "Cause: There is not enough memory to write the document.");
    // The document stays modified, no program starts, and no partial image is left behind.
    EXPECT_TRUE(big.IsModified());
    EXPECT_FALSE(fw::Paths::Exists(Path("started")));
    EXPECT_FALSE(fw::Paths::Exists(CHandOverFiles::ImagePath()));
}

} // namespace
