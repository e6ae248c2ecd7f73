#include "errormap/ControllerTransfer.h"

#include "cmm/offline/ProtocolOffline.h"
#include "errormap/MapComponent.h"
#include "errormap/PortLoan.h"
#include "errormap/SerialCheck.h"
#include "framework/core/MessageBoxStyle.h"
#include "tests/errormap/ControllerFixture.h"

#include <functional>
#include <optional>

using namespace errormap_test;

namespace {

// Fixture on top of ControllerContextTest; the helpers route every command through the one shared
// chooser, so the requests it records add up over the whole test.
class ControllerTransferTest : public ControllerContextTest {
public:
    // RegisterAll runs first, then the two source maps are written. m.dat is "QMXCOMP 1\r\n" (11
    // bytes) plus "END\r\n" (5 bytes), 16 bytes in all, which is the size the controller log
    // reports for it.
    ControllerTransferTest() {
        RegisterAll();
        WriteText(Path("m.cmp"), ZeroFixtureFile());
        WriteText(Path("m.dat"), "QMXCOMP 1\r\nEND\r\n");
    }

    // The driver getter captures cmm by reference, so the returned transfer must not outlive the
    // driver; each helper call builds a fresh transfer around the same driver.
    CControllerTransfer Transfer(CCMMCtrl& cmm) const {
        return CControllerTransfer([&cmm] { return &cmm; });
    }
    // Points the chooser at a file in the test folder and runs the download; the result is 1 when
    // the map reached the controller and 0 otherwise.
    int Download(CCMMCtrl& cmm, const std::string& name) {
        chooser.answer = Path(name);
        return Transfer(cmm).OnToolsCmmDownloadCompfile(chooser);
    }
    // Same as Download, but the chosen path is where the uploaded map is written.
    int Upload(CCMMCtrl& cmm, const std::string& name) {
        chooser.answer = Path(name);
        return Transfer(cmm).OnToolsCmmUploadCompfile(chooser);
    }

    // The driver gave its port up and took it back, with the main window registered again.
    template <class Driver> void ExpectLentAndReturned(const Driver& cmm, unsigned port) {
        // The order matters: the port is released before the transfer, reopened on the same number
        // after it, and the main window is registered again last.
        EXPECT_EQ(cmm.calls,
                  (std::vector<std::string>{"Disconnect", fw::Format("Connect %u", port), "regWndNotify"}));
        EXPECT_EQ(cmm.registered, &mainWindow);
    }

    // Keeps every request it is asked, so a test that counts requests counts all commands run
    // since the fixture was built.
    ScriptedExportChooser chooser;
};

const std::string kSharedConfig = fw::Paths::Join(fw::Paths::ProgramFiles(), "Maintix");

// A .cmp map for a FakeKavor on COM3 lands byte for byte as VOLCOMP.CMP, logged with flag 1. The
// open dialog offers the .cmp filter first and starts in the data folder.
TEST_F(ControllerTransferTest, KavorCmpFileGoesToTheControllerOnTheLentPort) {
    FakeKavor cmm(3);
    ASSERT_EQ(Download(cmm, "m.cmp"), 1);
    EXPECT_EQ(ControllerLog(),
              (std::vector<std::string>{"TKVolcomp.Volcomp.DownLoadVolcomp " + Path("m.cmp") +
                                        " flag 1: COM3 sent VOLCOMP.CMP, " +
                                        std::to_string(ZeroFixtureFile().size()) + " bytes"}));
    EXPECT_EQ(ControllerFile(3, "VOLCOMP.CMP"), ZeroFixtureFile());
    ExpectLentAndReturned(cmm, 3);
    // The operator is told that the map is in the controller.
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text,
              "The compensation file\n" + Path("m.cmp") + "\nwas sent to the controller.");
    // Only the icon bits are compared, so the button bits of the style may vary.
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONINFORMATION));
    ASSERT_EQ(chooser.requests.size(), 1u);
    const CFileChooser::Request& r = chooser.requests[0];
    EXPECT_EQ(r.title, "Browse for Volumetric Compensation File...");
    EXPECT_EQ(r.filter, "T&K VolComp File (*.cmp) |*.cmp|QMX VolComp File (*.dat) |*.dat||");
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.defaultExt, ".cmp");
    EXPECT_EQ(r.initialFolder, m_folder + "/data");
    EXPECT_TRUE(r.open && r.fileMustExist);
}

// File type 1 makes both the open and the save request preselect the second filter, .dat, and only
// the open flag follows the argument.
TEST_F(ControllerTransferTest, TheDatTypePreselectsTheDatFilterInBothDialogs) {
    app.SetVolCompFileType(1);
    for (bool open : {true, false}) {
        const CFileChooser::Request r = CControllerTransfer::CompFileRequest(open);
        EXPECT_EQ(r.filterIndex, 2);
        EXPECT_EQ(r.defaultExt, ".dat");
        EXPECT_EQ(r.open, open);
    }
}

// A map with an impossible value or a cut-off file is refused before any driver is touched, for
// both driver kinds, and nothing reaches the controller log.
TEST_F(ControllerTransferTest, AMapNoMachineCanHaveOrADamagedMapNeverLeavesTheProgram) {
    std::string tooLarge = ZeroFixtureFile();
    // The first data line follows the header lines, none of which has twelve decimals, so this
    // finds map point 1 of the X linear error; its 14 characters become 20.000000000000, a 20 mm
    // error.
    const size_t firstValue = tooLarge.find("0.000000000000\r\n");
    tooLarge.replace(firstValue, 14, "20.000000000000");
    WriteText(Path("large.cmp"), tooLarge);
    // Keeping only the first 400 bytes cuts the file inside its data, which the reader reports as
    // damaged or incomplete.
    WriteText(Path("short.cmp"), ZeroFixtureFile().substr(0, 400));
    struct Case {
        const char* name;
        std::string start;
    };
    const Case cases[] = {
        {"large.cmp",
         "The file " + Path("large.cmp") +
             " was not sent to the controller.\n\nThe compensation file was not written because the "
             "error map holds\nthe value 20 mm for the linear error of the X-axis\nat map point 1"},
        {"short.cmp", "The VolComp file " + Path("short.cmp") + " is damaged or incomplete."},
    };
    for (const Case& c : cases)
        for (bool brenmoor : {false, true}) {
            // The trace names the file and the driver kind, so a failure shows which of the four
            // combinations broke.
            SCOPED_TRACE(std::string(c.name) + (brenmoor ? " Brenmoor" : " Kavor"));
            prompt.Clear();
            FakeKavor kavor(3);
            FakeBrenmoor bren(3);
            // Both fakes are built on every pass but only one is used; the cast gives the
            // conditional a common type. Checking both call lists below covers whichever one ran.
            EXPECT_EQ(Download(brenmoor ? static_cast<CCMMCtrl&>(bren) : kavor, c.name), 0);
            ASSERT_EQ(prompt.Calls().size(), 1u);
            EXPECT_EQ(prompt.Calls()[0].text.substr(0, c.start.size()), c.start);
            EXPECT_TRUE(kavor.calls.empty() && bren.calls.empty());
            EXPECT_TRUE(ControllerLog().empty());
        }
}

// A .dat map is sent as QMXCOMP.DAT, then a yes/no question chooses the configuration. IDYES sends
// kmcfg.104 and IDNO sends kmcfg.101, and either goes out as QMXCFG.ASC.
TEST_F(ControllerTransferTest, QmxMapGoesWithTheConfigurationOfTheMachineAnswered) {
    struct Case {
        int answer;
        const char* config;
    };
    for (const Case& c : {Case{fw::IDYES, "kmcfg.104"}, Case{fw::IDNO, "kmcfg.101"}}) {
        SCOPED_TRACE(c.config);
        // The log is deleted so each case's log holds only its own two transfers.
        std::remove((m_standins + "/controller.log").c_str());
        prompt.Clear();
        prompt.QueueAnswer(c.answer);
        FakeKavor cmm(3);
        ASSERT_EQ(Download(cmm, "m.dat"), 1);
        const std::string config = fw::Paths::Join(kSharedConfig, c.config);
        EXPECT_EQ(
            ControllerLog(),
            (std::vector<std::string>{
                "TKVolcomp.Volcomp.DownLoadBinaryFile " + Path("m.dat") + ": COM3 sent QMXCOMP.DAT, 16 bytes",
                fw::Format("TKVolcomp.Volcomp.DownLoadASCIIFile %s: COM3 sent QMXCFG.ASC, %zu bytes",
                           config.c_str(), ReadFileText(config).size())}));
        EXPECT_EQ(ControllerFile(3, "QMXCFG.ASC"), ReadFileText(config));
        ASSERT_EQ(prompt.Calls().size(), 2u);
        EXPECT_EQ(prompt.Calls()[0].text, "Is this an ELVAN machine");
        EXPECT_EQ(prompt.Calls()[1].text,
                  "The compensation file\n" + Path("m.dat") + "\nwas sent to the controller.");
        EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_YESNO | fw::MB_ICONQUESTION));
        ExpectLentAndReturned(cmm, 3);
    }
}

// ScriptFailures names the component call that fails; an empty name scripts nothing, and the two
// upload cases fail because the fresh controller holds no file. In every case the command returns
// 0, shows exactly one message and still gives the port back.
TEST_F(ControllerTransferTest, AFailedTransferIsShownWithTheComponentsTextAndTheDriverReconnected) {
    struct Case {
        const char* what;
        const char* failure;
        std::function<int(ControllerTransferTest&, CCMMCtrl&)> command;
        std::string message;
    };
    const Case cases[] = {
        {"binary file: no question, no configuration", "TKVolcomp.Volcomp.DownLoadBinaryFile",
         [](ControllerTransferTest& t, CCMMCtrl& cmm) { return t.Download(cmm, "m.dat"); },
         "The compensation file could not be sent to the controller.\n\nScripted failure of "
         "TKVolcomp.Volcomp.DownLoadBinaryFile"},
        {"VolComp file", "TKVolcomp.Volcomp.DownLoadVolcomp",
         [](ControllerTransferTest& t, CCMMCtrl& cmm) { return t.Download(cmm, "m.cmp"); },
         "The compensation file could not be sent to the controller.\n\nScripted failure of "
         "TKVolcomp.Volcomp.DownLoadVolcomp"},
        {"controller without a map", "",
         [](ControllerTransferTest& t, CCMMCtrl& cmm) { return t.Upload(cmm, "up.cmp"); },
         "The compensation map could not be read from the controller.\n\nThe controller on COM3 holds no "
         "file VOLCOMP.CMP."},
        {"QMX upload", "", [](ControllerTransferTest& t, CCMMCtrl& cmm) { return t.Upload(cmm, "up.dat"); },
         "The compensation map could not be read from the controller.\n\nThe controller on COM3 holds no "
         "file QMXCOMP.DAT."},
        {"constants", "TKVolcomp.Volcomp.DownloadFile",
         [](ControllerTransferTest& t, CCMMCtrl& cmm) {
             return t.Transfer(cmm).OnToolsCmmDownloadConstants(t.chooser);
         },
         "The controller constants could not be sent to the controller.\n\nScripted failure of "
         "TKVolcomp.Volcomp.DownloadFile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scripting again for each case replaces the failure set by the case before.
        ScriptFailures(c.failure);
        prompt.Clear();
        FakeKavor cmm(3);
        EXPECT_EQ(c.command(*this, cmm), 0);
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(ControllerLog().empty());
        // Upload targets are never created on failure; ReadFileText answers "<missing>" when a
        // file cannot be read.
        EXPECT_EQ(ReadFileText(Path("up.cmp")), "<missing>");
        EXPECT_EQ(ReadFileText(Path("up.dat")), "<missing>");
        ExpectLentAndReturned(cmm, 3);
    }
}

// With a FakeBrenmoor the download sleeps once for 5000 ms and leaves BRENMOOR.MAP on the port.
// The upload then converts it back into a .cmp without any prompt.
TEST_F(ControllerTransferTest, BrenmoorMapsGoOutConvertedAndComeBackWithTheControllersPitch) {
    FakeBrenmoor cmm(3);
    ASSERT_EQ(Download(cmm, "m.cmp"), 1);
    EXPECT_EQ(clock.Sleeps(), std::vector<unsigned>{5000});
    ExpectLentAndReturned(cmm, 3);
    ASSERT_NE(ControllerFile(3, "BRENMOOR.MAP"), "<missing>");
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"The compensation file\n" + Path("m.cmp") +
                                                      "\nwas sent to the controller."});

    prompt.Clear();
    // Clearing the calls lets the second check see only the upload's port loan.
    cmm.calls.clear();
    ASSERT_EQ(Upload(cmm, "up.cmp"), 1);
    ExpectLentAndReturned(cmm, 3);
    EXPECT_TRUE(prompt.Calls().empty());
    const std::string up = ReadFileText(Path("up.cmp"));
    // The header's increments are the point the upload converts with.
    EXPECT_NE(up.find("\r\n24.5760\r\n24.5760\r\n24.5760\r\n0.000000\r\n"), std::string::npos) << up;
    // The last log entry is the upload, and its size is that of the map the download left on COM3.
    EXPECT_EQ(ControllerLog().back(),
              "BrenmoorVolcomp.BrenmoorMap.UpLoadVolComp: COM3 received BRENMOOR.MAP, " +
                  std::to_string(ControllerFile(3, "BRENMOOR.MAP").size()) + " bytes");
}

// When the conversion to the controller's format fails, the message joins the connection hint with
// the component's failure text. Nothing is logged, and the port is still returned.
TEST_F(ControllerTransferTest, ABrenmoorConversionThatRaisesIsTheConnectionMessage) {
    ScriptFailures("BrenmoorVolcomp.BrenmoorMap.ConvertTnkToBrenmoor");
    FakeBrenmoor cmm(3);
    EXPECT_EQ(Download(cmm, "m.cmp"), 0);
    EXPECT_EQ(PromptTexts(),
              std::vector<std::string>{"Orvane was unable to convert the map\nPlease ensure that "
                                       "the Brenmoor controller\nis connected properly!\n\nScripted "
                                       "failure of BrenmoorVolcomp.BrenmoorMap.ConvertTnkToBrenmoor"});
    EXPECT_TRUE(ControllerLog().empty());
    ExpectLentAndReturned(cmm, 3);
}

TEST_F(ControllerTransferTest, ConstantsTravelBothWays) {
    FakeKavor kavor(3);
    WriteText(m_standins + "/constants.dat", "K1 5\r\n");
    ASSERT_EQ(Transfer(kavor).OnToolsCmmDownloadConstants(chooser), 1);
    EXPECT_EQ(ControllerFile(3, "CONSTANTS.DAT"), "K1 5\r\n");
    WriteText(m_standins + "/COM3/CONSTANTS.DAT", "K1 6\r\n");
    ASSERT_EQ(Transfer(kavor).OnToolsCmmUploadConstants(chooser), 1);
    EXPECT_EQ(ReadFileText(m_standins + "/constants.dat"), "K1 6\r\n");
    // Neither Kavor constants command opened a dialog, so the two requests counted below are both
    // Brenmoor ones.
    EXPECT_TRUE(chooser.requests.empty());

    FakeBrenmoor brenmoor(4);
    WriteText(Path("b.cfg"), "CFG 1\n");
    chooser.answer = Path("b.cfg");
    ASSERT_EQ(Transfer(brenmoor).OnToolsCmmDownloadConstants(chooser), 1);
    EXPECT_EQ(ControllerFile(4, "BRENMOOR.CFG"), "CFG 1\n");
    ExpectLentAndReturned(brenmoor, 4);
    chooser.answer = Path("back.cfg");
    ASSERT_EQ(Transfer(brenmoor).OnToolsCmmUploadConstants(chooser), 1);
    EXPECT_EQ(ReadFileText(Path("back.cfg")), "CFG 1\n");
    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_EQ(chooser.requests[0].title, "Download Brenmoor Config file");
    EXPECT_TRUE(chooser.requests[0].open && chooser.requests[0].fileMustExist);
    EXPECT_EQ(chooser.requests[1].title, "Upload Brenmoor Config file");
    EXPECT_FALSE(chooser.requests[1].open);
    EXPECT_EQ(chooser.requests[1].filter, "Brenmoor Config File (*.cfg) |*.cfg||");
    EXPECT_TRUE(prompt.Calls().empty());
}

// A driver that answers CMM_ERROR to Disconnect keeps its port. Each command then stops with 0,
// makes no Connect, leaves the driver on port 3 and shows the not-released text.
TEST_F(ControllerTransferTest, ADriverThatKeepsItsPortIsToldAndNothingIsTransferred) {
    using Command = std::function<int(ControllerTransferTest&, CCMMCtrl&)>;
    const Command commands[] = {
        [](ControllerTransferTest& t, CCMMCtrl& cmm) { return t.Download(cmm, "m.cmp"); },
        [](ControllerTransferTest& t, CCMMCtrl& cmm) { return t.Upload(cmm, "up.cmp"); },
        [](ControllerTransferTest& t, CCMMCtrl& cmm) {
            return t.Transfer(cmm).OnToolsCmmUploadConstants(t.chooser);
        },
    };
    // kNotReleased comes first, followed by the busy line, as one prompt text.
    const std::string message = std::string(CPortLoan::kNotReleased) + "\nThe controller is busy.";
    for (const Command& command : commands) {
        prompt.Clear();
        FakeKavor kavor(3);
        kavor.disconnectAnswer = CMM_ERROR;
        EXPECT_EQ(command(*this, kavor), 0);
        EXPECT_EQ(kavor.IsConnected(), 3u);
        EXPECT_EQ(kavor.calls, std::vector<std::string>{"Disconnect"});
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{message});
    }
    // A Brenmoor driver that closed its port although it answered an error is connected again.
    prompt.Clear();
    FakeBrenmoor brenmoor(3);
    brenmoor.disconnectAnswer = CMM_ERROR;
    // closesAnyway makes the fake drop its port despite the error answer, so the loan must still
    // reconnect it; the upload is nevertheless abandoned.
    brenmoor.closesAnyway = true;
    EXPECT_EQ(Upload(brenmoor, "up.cmp"), 0);
    ExpectLentAndReturned(brenmoor, 3);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{message});
    EXPECT_TRUE(ControllerLog().empty());
}

// connects = false makes the reconnect fail after a successful send. The command still returns 1,
// and the reconnect warning is shown before the sent message.
TEST_F(ControllerTransferTest, AControllerThatDoesNotComeBackIsReportedAfterTheTransfer) {
    FakeKavor cmm(3);
    cmm.connects = false;
    EXPECT_EQ(Download(cmm, "m.cmp"), 1);
    ExpectLentAndReturned(cmm, 3);
    EXPECT_EQ(PromptTexts(),
              (std::vector<std::string>{"The CMM could not be connected again on port 3.\nUse the "
                                        "Equipment manager to connect to the machine!",
                                        "The compensation file\n" + Path("m.cmp") +
                                            "\nwas sent to the controller."}));
    EXPECT_EQ(ControllerFile(3, "VOLCOMP.CMP"), ZeroFixtureFile());
}

// A cancelled chooser returns 0 silently. A missing TKVolcomp component returns 0 with its
// MissingText, and no driver call is made.
TEST_F(ControllerTransferTest, CancelOrAMissingComponentLeavesTheDriverConnected) {
    FakeKavor cmm(3);
    chooser.answer.reset();
    EXPECT_EQ(Transfer(cmm).OnToolsCmmDownloadCompfile(chooser), 0);
    EXPECT_EQ(Transfer(cmm).OnToolsCmmUploadCompfile(chooser), 0);
    EXPECT_TRUE(prompt.Calls().empty());
    ScriptFailures("TKVolcomp.Volcomp");
    chooser.answer = Path("m.cmp");
    EXPECT_EQ(Transfer(cmm).OnToolsCmmDownloadCompfile(chooser), 0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{CMapComponent::MissingText("TKVolcomp")});
    EXPECT_TRUE(cmm.calls.empty());
    // Two requests after three commands shows that the missing component is reported before the
    // file dialog would open.
    EXPECT_EQ(chooser.requests.size(), 2u);
}

// A map names the machine it was made for; a controller of another serial number gets it only
// when the operator says so (No is the default), and the question names both.
TEST_F(ControllerTransferTest, AMapForAnotherMachineGoesOnlyWhenTheOperatorSaysSo) {
    std::string demo = ZeroFixtureFile();
    // The pattern "\r\nSN1\r\n" is 7 characters, so only the header's serial line is replaced and
    // the data lines stay as they were.
    demo.replace(demo.find("\r\nSN1\r\n"), 7, "\r\nDEMO-0815\r\n");
    WriteText(Path("demo.cmp"), demo);
    const std::string asked =
        "The map was made for DEMO-0815; the controller reports M-4711-0815. Send it anyway?";
    struct Case {
        const char* what;
        bool brenmoor;
        const char* reported;
        std::optional<int> answer; // none: the default button
        std::string question;      // empty: none asked
        bool sent;
    };
    const Case cases[] = {
        {"another serial, No", false, "M-4711-0815", fw::IDNO, asked, false},
        {"another serial, the default", false, "M-4711-0815", std::nullopt, asked, false},
        {"another serial, Yes", false, "M-4711-0815", fw::IDYES, asked, true},
        {"the same serial", false, " DEMO-0815", std::nullopt, "", true},
        {"the controller tells none", false, "Info not available", std::nullopt, "", true},
        {"Brenmoor, another serial", true, "M-4711-0815", fw::IDNO, asked, false},
        {"Brenmoor keeps the serial behind M-", true, "M-DEMO-0815", std::nullopt, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.Clear();
        std::remove((m_standins + "/controller.log").c_str());
        if (c.answer)
            prompt.QueueAnswer(*c.answer);
        FakeKavor kavor(3);
        FakeBrenmoor bren(3);
        // Both fakes report the same serial, so the case alone decides which driver kind is
        // tested.
        kavor.serial = bren.serial = c.reported;
        CCMMCtrl& cmm = c.brenmoor ? static_cast<CCMMCtrl&>(bren) : kavor;
        EXPECT_EQ(Download(cmm, "demo.cmp"), c.sent ? 1 : 0);
        if (c.question.empty()) {
            // With no question asked, the only prompt is the one saying the map was sent.
            EXPECT_EQ(PromptTexts().size(), 1u) << "only that the map was sent";
        } else {
            ASSERT_FALSE(prompt.Calls().empty());
            EXPECT_EQ(prompt.Calls()[0].text, c.question);
            // MB_DEFBUTTON2 makes No the default, so an empty answer queue refuses to send, as the
            // "default" case shows.
            EXPECT_EQ(prompt.Calls()[0].style,
                      unsigned(fw::MB_YESNO | fw::MB_ICONQUESTION | fw::MB_DEFBUTTON2));
            // A No is answered by what it left: the controller was not touched.
            if (!c.sent) {
                EXPECT_EQ(PromptTexts(), (std::vector<std::string>{c.question, CSerialCheck::kNothingSent}));
            }
        }
        // The log and the call list are empty exactly when nothing was sent; the port is not
        // borrowed just to ask.
        EXPECT_EQ(ControllerLog().empty(), !c.sent);
        EXPECT_EQ((c.brenmoor ? bren.calls : kavor.calls).empty(), !c.sent)
            << "the port is lent only to send";
    }
}

// The controller constants and the thermal model come from the calibration document: one made for
// another machine is asked about the same way; what is read back from the controller is not.
TEST_F(ControllerTransferTest, ConstantsForAnotherMachineGoOnlyWhenTheOperatorSaysSo) {
    // The second getter supplies the document's serial, DEMO-0815, which differs from the
    // controller's 4711-0815. With no queued answer the default No applies, so nothing is sent and
    // CONSTANTS.DAT stays missing.
    WriteText(m_standins + "/constants.dat", "K1 5\r\n");
    FakeKavor kavor(3);
    kavor.serial = "4711-0815";
    const CControllerTransfer transfer([&kavor] { return &kavor; }, [] { return std::string("DEMO-0815"); });
    EXPECT_EQ(transfer.OnToolsCmmDownloadConstants(chooser), 0);
    EXPECT_EQ(PromptTexts(), (std::vector<std::string>{"The document was made for DEMO-0815; the controller "
                                                       "reports 4711-0815. Send the controller constants "
                                                       "anyway?",
                                                       CSerialCheck::kNothingSent}));
    EXPECT_TRUE(kavor.calls.empty());
    EXPECT_EQ(ControllerFile(3, "CONSTANTS.DAT"), "<missing>");

    prompt.Clear();
    // Yes lets the same transfer send the constants. The upload that follows asks nothing, because
    // reading back is never checked against the document.
    prompt.QueueAnswer(fw::IDYES);
    ASSERT_EQ(transfer.OnToolsCmmDownloadConstants(chooser), 1);
    EXPECT_EQ(ControllerFile(3, "CONSTANTS.DAT"), "K1 5\r\n");

    prompt.Clear();
    ASSERT_EQ(transfer.OnToolsCmmUploadConstants(chooser), 1);
    EXPECT_TRUE(prompt.Calls().empty());
}

// Enabled needs a Kavor or Brenmoor driver with a nonzero port. A port of 0, another protocol or a
// null driver all disable the commands.
TEST_F(ControllerTransferTest, EnabledForAConnectedKavorOrBrenmoorDriverOnly) {
    FakeKavor kavor(3);
    FakeKavor offlineKavor(0);
    FakeBrenmoor brenmoor(1);
    CProtocolOffline other;
    EXPECT_TRUE(Transfer(kavor).IsEnabled());
    EXPECT_TRUE(Transfer(brenmoor).IsEnabled());
    EXPECT_FALSE(Transfer(offlineKavor).IsEnabled());
    EXPECT_FALSE(Transfer(other).IsEnabled());
    EXPECT_FALSE(CControllerTransfer([] { return nullptr; }).IsEnabled());
}

} // namespace
