/*
 * Tests the Orvport export program and its Qt windows. The Orvport fixture hands over a document
 * image and a target name through CHandOverFiles, then runs COrvportApp with a confirm function in
 * place of the dialog. It compares the exit status, the written file and the prompts recorded by
 * the fixture with what the in-process export writes. The dialog tests open the real COrvportDlg
 * and message boxes and answer them with a timer that sends a key once the modal window is up. The
 * OrvportProgram tests spawn the built program as a child, with its output sent to files, to check
 * help, version and argument refusal when there is no display.
 */
#include "exporter/HandOverFiles.h"
#include "exporter/OrvportApp.h"
#include "exporter/ui/OrvportDlg.h"
#include "exporter/ui/OrvportMessageBox.h"

#include "errormap/VolCompFile.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "tests/common/BuildTree.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/common/TestHome.h"
#include "tests/exporter/ExportFixture.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace exporter_test;

// Passed to posix_spawn so the child inherits the test's environment, including any variables the
// ScopedEnvVar objects have just changed.
extern char** environ;

namespace {

// Runs the program with the arguments and gives its exit status, with what it printed.
int RunProgram(const std::vector<std::string>& args, std::string& out, std::string& err) {
    // A fresh folder for each run keeps the out and err files of one run apart from those of any
    // other.
    const std::string folder = testing_support::MakeTempFolder("run");
    const std::string outFile = folder + "/out", errFile = folder + "/err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptors 1 and 2 are opened on the two files before the program starts;
    // O_TRUNC empties each file, so it holds only this run's output.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // argv points into the strings in args, so args must outlive the spawn; posix_spawn needs a
    // null-terminated array of non-const pointers, hence the const_cast.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Unlike posix_spawnp, posix_spawn does not search PATH, so args[0] must be a usable path to
    // the program.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // -1 cannot be confused with an exit status (0 to 255) or with 128 plus a signal number.
    if (spawned != 0)
        return -1;
    int status = 0;
    // Waiting first guarantees the child has finished writing both files before they are read.
    waitpid(pid, &status, 0);
    std::vector<uint8_t> bytes;
    fw::ReadFileBytes(outFile, bytes);
    out.assign(bytes.begin(), bytes.end());
    fw::ReadFileBytes(errFile, bytes);
    err.assign(bytes.begin(), bytes.end());
    // A child killed by a signal reports 128 plus the signal number, as shells do; SIGKILL (9)
    // gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Prompt texts are compared exactly, so these strings must match the program's messages character
// for character, including the line breaks inside kReadOnlyText.
const std::string kNotExported = "The VolComp file could not be exported.";
const std::string kReadOnlyText =
    "The file could not be saved because there\nis an existing read-only file with "
    "the same name.\nPlease select a different file name.";

// A window manager draws a dialog frame with the title and a close button, and no minimise or
// maximise button (without the customise hint it would add those).
void ExpectDialogFrame(QWidget* window) {
    // The type part of the flags must be exactly Qt::Dialog; masking it out first lets the hint
    // bits be checked one by one.
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window->windowTitle(), "Orvport");
}

// Presses a key in the modal dialog as soon as it is up, after letting inspect look at it.
void PressInModalDialog(int key, std::function<void(QWidget*)> inspect = {}) {
    // The timer has no parent and deletes itself through deleteLater once it finds the dialog.
    // Call this before exec(): exec blocks, and the timer fires inside the event loop that exec
    // runs.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, key, inspect] {
        QWidget* dialog = QApplication::activeModalWidget();
        // The modal dialog is not up yet, so the timer keeps polling every 10 ms.
        if (!dialog)
            return;
        // Stopping before inspecting and sending guarantees one call presses the key exactly once.
        timer->stop();
        timer->deleteLater();
        if (inspect)
            inspect(dialog);
        // sendEvent delivers the key synchronously; a QDialog treats Return as a press of its
        // default button and Escape as reject.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(dialog, &press);
    });
    timer->start(10);
}

class Orvport : public ExportFixture {
protected:
    // The files the main program hands over for the document and target.
    void HandOver(const COrvaneDoc& doc, const std::string& target) {
        std::string error;
        ASSERT_TRUE(CHandOverFiles::WriteImage(doc, error)) << error;
        ASSERT_TRUE(CHandOverFiles::WriteName(target, error)) << error;
    }

    // One run of the export program, confirmed or escaped: its exit status.
    static int Run(bool confirm) {
        // The lambda takes the dialog's place and returns the fixed answer, so no window opens.
        COrvportApp app([confirm] { return confirm; });
        // Every run in these tests returns false from InitInstance; the outcome under test is read
        // from ExitStatus.
        EXPECT_FALSE(app.InitInstance());
        return app.ExitStatus();
    }

    // Each test starts from the ErringBridge document; one test replaces it with a document of its
    // own.
    std::unique_ptr<COrvaneDoc> doc = ErringBridge();
};

TEST_F(Orvport, ConfirmedItWritesWhatTheInProcessExportWrites) {
    const std::string expected = InProcessFile(*doc);
    // The document's export must differ from the zero fixture's file, or a match below would prove
    // little.
    ASSERT_NE(expected, ZeroFixtureFile());
    HandOver(*doc, Path("from-orvport.cmp"));
    EXPECT_EQ(Run(true), COrvportApp::kExitWritten);
    EXPECT_EQ(ReadFileText(Path("from-orvport.cmp")), expected);
    // A confirmed export that succeeds shows no prompt at all.
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_F(Orvport, TargetsAreTreatedAsTheExportProgramTreatsThem) {
    const std::string expected = InProcessFile(*doc);
    // A long old content means any old bytes an overwrite left behind would spoil the comparison.
    const std::string old = "an older, longer map\r\n" + std::string(9000, '0');
    struct Case {
        const char* what;
        const char* name;
        bool confirm;
        std::optional<mode_t> existing;
        bool written;
        std::vector<std::string> prompts;
        int status;
    };
    const int written = COrvportApp::kExitWritten, failed = COrvportApp::kExitFailed;
    // The cases cover a cancelled run (kExitCancelled), new targets with lower and upper case
    // extensions, a writable existing file replaced silently, a read-only file (two prompts, kept
    // as it was) and a .dat target (refused).
    const Case cases[] = {
        {"escaped", "escaped.cmp", false, {}, false, {}, COrvportApp::kExitCancelled},
        {"new file", "new.cmp", true, {}, true, {}, written},
        {"capital extension", "NEW.CMP", true, {}, true, {}, written},
        {"writable file, replaced without a question", "old.cmp", true, 0644, true, {}, written},
        {"read-only file", "locked.cmp", true, 0444, false, {kReadOnlyText, kNotExported}, failed},
        {"QMX map", "machine.dat", true, {}, false, {"DAT maps not currently supported."}, failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing both recorders for each case makes PromptTexts and the log entries belong to
        // that case alone.
        prompt.Clear();
        log.Clear();
        const std::string target = Path(c.name);
        // The old file gets mode 0644 for the writable case and 0444 for the read-only case; chmod
        // runs after the write, which needs the file writable.
        if (c.existing) {
            ASSERT_TRUE(fw::WriteFileAtomic(target, old));
            ASSERT_EQ(chmod(target.c_str(), *c.existing), 0);
        }
        HandOver(*doc, target);
        EXPECT_EQ(Run(c.confirm), c.status);
        // A written target must hold the in-process export; otherwise an existing target keeps its
        // old text and a new one stays absent, which these tests read as "<missing>".
        EXPECT_EQ(ReadFileText(target), c.written ? expected : c.existing ? old : "<missing>");
        EXPECT_EQ(PromptTexts(), c.prompts);
        // The export program keeps no refusal entries.
        for (const fw::CaptureEventLog::Entry& e : log.Entries())
            EXPECT_NE(e.text, CVolCompFile::kRefusalTrace);
    }
}

// A target the export cannot make is named with the reason, and nothing is written.
TEST_F(Orvport, ATargetItCannotMakeIsNamedWithTheReason) {
    // A directory named like a .cmp target makes the write fail with EISDIR, whose system text
    // appears in the expected prompt.
    ASSERT_EQ(mkdir(Path("folder.cmp").c_str(), 0755), 0);
    // Builds the not-a-map message for a target, as the program formats it.
    const auto notAMap = [](const std::string& target) {
        return fw::Format(COrvportApp::kNotAMapFileFormat, target.c_str());
    };
    const struct {
        std::string target;
        std::vector<std::string> prompts;
    } cases[] = {
        {"", {fw::Format(COrvportApp::kNoTargetFormat, CHandOverFiles::NamePath().c_str())}},
        {Path("machine.txt"), {notAMap(Path("machine.txt"))}},
        {"/dev/full", {notAMap("/dev/full")}},
        {Path("folder.cmp"),
         {fw::Format(CVolCompFile::kNotWrittenFormat, Path("folder.cmp").c_str(),
                     fw::SystemErrorText(EISDIR).c_str()),
          kNotExported}},
    };
    // The cases are an empty target, whose prompt names the name file's path, two targets without
    // a .cmp extension, and the directory, which gets the not-written prompt followed by
    // kNotExported.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        prompt.Clear();
        HandOver(*doc, c.target);
        EXPECT_EQ(Run(true), COrvportApp::kExitFailed);
        EXPECT_EQ(PromptTexts(), c.prompts);
    }
    // The non-map target must not have been created by any case.
    EXPECT_EQ(ReadFileText(Path("machine.txt")), "<missing>");
}

TEST_F(Orvport, HandOverFilesThatCannotBeReadExportNothing) {
    // No name file at all.
    EXPECT_EQ(Run(true), COrvportApp::kExitFailed);
    // With nothing handed over, exactly one prompt appears, and it names the path where the name
    // file was looked for.
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_NE(prompt.Calls()[0].text.find(CHandOverFiles::NamePath()), std::string::npos);

    // A damaged image.
    prompt.Clear();
    HandOver(*doc, Path("out.cmp"));
    std::vector<uint8_t> image;
    ASSERT_TRUE(fw::ReadFileBytes(CHandOverFiles::ImagePath(), image));
    // Halving the image keeps its start but cuts it off part way, so reading fails after some data
    // has been read.
    image.resize(image.size() / 2);
    ASSERT_TRUE(fw::WriteFileAtomic(CHandOverFiles::ImagePath(), image));
    EXPECT_EQ(Run(true), COrvportApp::kExitFailed);
    // A read failure gives two prompts: the read error, then the general kNotExported message.
    ASSERT_EQ(prompt.Calls().size(), 2u);
    EXPECT_NE(prompt.Calls()[0].text.find("could not be read"), std::string::npos);
    EXPECT_EQ(prompt.Calls()[1].text, kNotExported);
    EXPECT_EQ(ReadFileText(Path("out.cmp")), "<missing>");
}

// An image whose measured axis lies between limits out of order, or steps by an increment no run
// could step by, is refused as the document reader refuses it, naming the axis and the field: no
// map is computed from it and nothing is written.
TEST_F(Orvport, AnImageWhoseMeasuredAxisNoRunCouldHaveIsRefused) {
    // The limits and increment are read from the document so the exact doubles can be found in the
    // image bytes and replaced.
    double positive = 0.0, negative = 0.0;
    doc->GetAxis(0).GetLimits(positive, negative);
    const double increment = doc->GetAxis(0).GetNominalIncrement();
    HandOver(*doc, Path("damaged.cmp"));
    std::vector<uint8_t> image;
    ASSERT_TRUE(fw::ReadFileBytes(CHandOverFiles::ImagePath(), image));
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> changes; // the first copy of each value in the image
        const char* cause;
    } cases[] = {
        {"the actual limits exchanged",
         {{positive, negative}, {negative, positive}},
         "the Actual Positive Limit of the X is"},
        {"both actual limits 0.1 mm",
         {{positive, 0.1}, {negative, 0.1}},
         "the Actual Positive Limit of the X is 0.1; an axis that holds runs has it above its Actual "
         "Negative "
         "Limit of 0.1 mm"},
        {"an increment of 0", {{increment, 0.0}}, "the Nominal Increment of the X is 0;"},
        {"an increment of 1e-300", {{increment, 1e-300}}, "the Nominal Increment of the X is 1e-300;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so changes never pile up from one case to the next.
        std::vector<uint8_t> damaged = image;
        for (const auto& [from, to] : c.changes) {
            // The double's 8 bytes in memory order are the pattern; std::search finds only its
            // first copy in the image.
            uint8_t find[8];
            std::memcpy(find, &from, 8);
            // The search runs in the undamaged image, not in damaged. When the two limits are
            // exchanged, the second search then finds the negative limit's own place, not the copy
            // just written over the positive one.
            const auto at = std::search(image.begin(), image.end(), std::begin(find), std::end(find));
            ASSERT_NE(at, image.end());
            std::memcpy(damaged.data() + (at - image.begin()), &to, 8);
        }
        ASSERT_TRUE(fw::WriteFileAtomic(CHandOverFiles::ImagePath(), damaged));
        prompt.Clear();
        EXPECT_EQ(Run(true), COrvportApp::kExitFailed);
        const std::vector<std::string> prompts = PromptTexts();
        ASSERT_EQ(prompts.size(), 2u);
        EXPECT_NE(prompts[0].find("could not be read"), std::string::npos) << prompts[0];
        // The first prompt must also name the axis and the field that caused the refusal.
        EXPECT_NE(prompts[0].find(c.cause), std::string::npos) << prompts[0];
        EXPECT_EQ(prompts[1], kNotExported);
        EXPECT_EQ(ReadFileText(Path("damaged.cmp")), "<missing>");
    }
}

TEST_F(Orvport, TheDialogIsATitledDialogThatOkConfirmsAndEscapeCancels) {
    COrvportDlg dialog;
    ExpectDialogFrame(&dialog);
    EXPECT_EQ(dialog.TextLabel()->text(), "The VolCompFile will now be generated.");
    // The program's icon in its title bar, as the main program shows it.
    ASSERT_FALSE(dialog.windowIcon().isNull());
    // The icon and the resource icon are both rendered at 32 by 32 and the images compared, which
    // checks what the icon shows.
    EXPECT_EQ(dialog.windowIcon().pixmap(QSize(32, 32)).toImage(),
              QIcon(":/orvane.svg").pixmap(QSize(32, 32)).toImage());
    EXPECT_TRUE(dialog.OkButton()->isDefault());
    // The single push button means Escape is the only way to cancel the dialog.
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 1);

    // The helper arms a timer that presses the key once exec() below shows the dialog; Return
    // triggers the default OK button, so exec returns Accepted.
    PressInModalDialog(Qt::Key_Return);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    PressInModalDialog(Qt::Key_Escape);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

TEST_F(Orvport, TheProgramWithItsDialogExportsOnlyWhenConfirmed) {
    const std::string expected = InProcessFile(*doc);
    // Escape runs first, so it sees no file; if Return ran first, the Escape run would find the
    // file it had written.
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        HandOver(*doc, Path("dialog.cmp"));
        PressInModalDialog(key);
        // COrvportDlg::Confirm shows the real dialog as the confirm step, and the armed timer
        // answers it.
        COrvportApp app(&COrvportDlg::Confirm);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(ReadFileText(Path("dialog.cmp")), key == Qt::Key_Return ? expected : "<missing>");
    }
    // Neither answer leads to a prompt.
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_F(Orvport, MessageBoxesAreTheStandardBoxOfTheStyle) {
    struct Case {
        unsigned style;
        int key;
        QMessageBox::Icon icon;
        std::vector<QString> buttons;
        QString defaultButton;
        int answer;
    };
    // Each style gives an icon, a set of buttons and a default button. Return presses the default
    // (OK or No), and Escape gives IDCANCEL in the Yes/No/Cancel box.
    const Case cases[] = {
        {fw::MB_ICONHAND, Qt::Key_Return, QMessageBox::Critical, {"OK"}, "OK", fw::IDOK},
        {fw::MB_YESNO | fw::MB_ICONEXCLAMATION | fw::MB_DEFBUTTON2,
         Qt::Key_Return,
         QMessageBox::Warning,
         {"&Yes", "&No"},
         "&No",
         fw::IDNO},
        {fw::MB_YESNOCANCEL | fw::MB_ICONQUESTION,
         Qt::Key_Escape,
         QMessageBox::Question,
         {"&Yes", "&No", "Cancel"},
         "&Yes",
         fw::IDCANCEL},
    };
    // One box object serves every case.
    COrvportMessageBox box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        std::vector<QString> buttons;
        QString defaultButton;
        // The inspector runs inside the box's event loop, before the key is sent, and copies what
        // it sees into the locals by reference.
        PressInModalDialog(c.key, [&](QWidget* widget) {
            auto* shown = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(shown, nullptr);
            ExpectDialogFrame(shown);
            icon = shown->icon();
            title = shown->windowTitle();
            text = shown->text();
            for (QAbstractButton* b : shown->buttons())
                buttons.push_back(b->text());
            // A box may have no default button; an empty string then stands for none.
            defaultButton = shown->defaultButton() ? shown->defaultButton()->text() : QString();
        });
        // Ask blocks until the timer's key closes the box and returns the answer code.
        EXPECT_EQ(box.Ask("Line one\nline two", "", c.style, 0), c.answer);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(title, "Orvport");
        EXPECT_EQ(text, "Line one\nline two");
        // Both lists are sorted before comparing, so only the set of buttons is checked, not their
        // order in the box.
        std::sort(buttons.begin(), buttons.end());
        std::vector<QString> expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected);
        EXPECT_EQ(defaultButton, c.defaultButton);
    }
}

TEST_F(Orvport, AMapNoMachineCanHaveIsNeverWrittenAndItsRunAndStepAreNamed) {
    // An X axis whose linear error grows by 0.05 mm per mm: 5 mm more at every step of 100 mm.
    doc = MakeDocument(
        0,
        {Rigid(MeasuredAxis(AOM_X, [](CStepData& step, double x) { step.SetData(DT_LINEAR, 0.05 * x, 1); })),
         Rigid(MeasuredAxis(AOM_Y)), Rigid(MeasuredAxis(AOM_Z))});
    // The document makes a map no machine could have, so the run must fail and leave no file.
    HandOver(*doc, Path("impossible.cmp"));
    EXPECT_EQ(Run(true), COrvportApp::kExitFailed);
    EXPECT_EQ(ReadFileText(Path("impossible.cmp")), "<missing>");
    const std::vector<std::string> prompts = PromptTexts();
    ASSERT_EQ(prompts.size(), 2u);
    // rfind(text, 0) returns 0 only when the prompt begins with the text, so this checks a prefix
    // and allows more text after it.
    EXPECT_EQ(
        prompts[0].rfind("The compensation file was not written because run 1 of the X-axis holds\na "
                         "linear error of 5.0000 mm at step 1 of the out-run (100.000 mm along the axis):\n"
                         "it changed by 5.0000 mm from step 0, 100.000 mm away.\n",
                         0),
        0u)
        << prompts[0];
    EXPECT_EQ(prompts[1], kNotExported);
}

TEST(OrvportProgram, HelpAndVersionNeedNoDisplayAndWithoutOneItSaysSo) {
    // As started from a terminal without a display: the window system would end the program.
    const testing_support::ScopedEnvVar display("DISPLAY", "");
    const testing_support::ScopedEnvVar wayland("WAYLAND_DISPLAY", "");
    const testing_support::ScopedEnvVar platform("QT_QPA_PLATFORM", "");
    std::string out, err;
    EXPECT_EQ(RunProgram({ORVPORT_PROGRAM, "--help"}, out, err), 0) << err;
    EXPECT_EQ(out, COrvportApp::kHelp);
    EXPECT_EQ(RunProgram({ORVPORT_PROGRAM, "-h"}, out, err), 0) << err;
    // For -h, only the start of the output is checked.
    EXPECT_EQ(out.rfind("Usage: Orvport", 0), 0u);
    EXPECT_EQ(RunProgram({ORVPORT_PROGRAM, "--version"}, out, err), 0) << err;
    EXPECT_EQ(out, "Orvport 1.0.0.1\n");
    // With no arguments the program needs a display; lacking one, it fails with one line on
    // standard error and prints nothing on standard output.
    EXPECT_EQ(RunProgram({ORVPORT_PROGRAM}, out, err), COrvportApp::kExitFailed);
    EXPECT_EQ(err, "Orvport: there is no display to show its windows on (DISPLAY is not set); start it in a "
                   "desktop session or under xvfb-run.\n");
    EXPECT_TRUE(out.empty());
}

TEST(OrvportProgram, AnArgumentItDoesNotTakeIsRefusedWithAStatusOfItsOwn) {
    // Here only DISPLAY is emptied, and each refused argument still gives the program's own
    // refusal status.
    const testing_support::ScopedEnvVar display("DISPLAY", "");
    std::string out, err;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {ORVPORT_PROGRAM, "target.cmp"}, {ORVPORT_PROGRAM, "-platform", "offscreen"}}) {
        SCOPED_TRACE(args[1]);
        // The refusal message quotes the first argument the program does not take.
        EXPECT_EQ(RunProgram(args, out, err), COrvportApp::kExitRefusedArgument);
        EXPECT_EQ(err, "Orvport: the argument \"" + args[1] +
                           "\" is refused: Orvport takes none but --help and --version.\n");
        EXPECT_TRUE(out.empty());
    }
    // Every status a script may meet is in the help text.
    for (const int status : {COrvportApp::kExitWritten, COrvportApp::kExitFailed,
                             COrvportApp::kExitRefusedArgument, COrvportApp::kExitCancelled})
        EXPECT_NE(std::string(COrvportApp::kHelp).find("\n  " + std::to_string(status) + "  "),
                  std::string::npos)
            << status;
}

} // namespace
