/*
 * Tests CThermalModelUpdate, which fills a Corrdata or Serv model file with sensor temperatures
 * averaged over the document's complete runs, or sends such means to a Brenmoor controller when
 * the driver callback returns one. The fixture builds three axes, records runs with Run, makes a
 * document in a cal folder and has the scripted chooser pick a model file written by Update.
 * Outputs are read back from beside the document. Each test checks the returned flag, the prompt
 * texts and styles, and what was written or sent, including the overwrite question, the serial
 * check and scripted controller failures.
 */
#include "errormap/ThermalModelUpdate.h"

#include "errormap/MapComponent.h"
#include "errormap/SerialCheck.h"
#include "errormap/ThermalModelFile.h"
#include "errormap/ThermalReadings.h"
#include "framework/core/MessageBoxStyle.h"
#include "tests/errormap/ControllerFixture.h"

#include <map>

using namespace errormap_test;

namespace {

// Kind index passed to Run for roll data; the Ryy line of the first test reads runs of this kind
// on axis 1.
constexpr int kRoll = 3;

// The constructor calls RegisterAll before any test body runs; each test starts with three fresh
// axes and a chooser that records its requests.
class ThermalModelTest : public ControllerContextTest {
protected:
    ThermalModelTest() { RegisterAll(); }

    // The X, Y and Z axes without runs.
    static std::vector<CAxisData> FreshAxes() {
        std::vector<CAxisData> axes;
        for (enAxisOfMeasurement aom : {AOM_X, AOM_Y, AOM_Z}) {
            // Each axis is rigid and named after its axis of measurement.
            CAxisData axis(AT_RIGID, aom == AOM_X ? "X" : aom == AOM_Y ? "Y" : "Z");
            axis.SetAOM(aom);
            axes.push_back(axis);
        }
        return axes;
    }

    // A run of an axis and error kind with the sensor readings; complete unless said otherwise.
    void Run(int axis, int kind, int run, const std::map<int, double>& readings, bool complete = true) {
        // The axis index follows the order FreshAxes pushed them: 0 is X, 1 is Y, 2 is Z.
        CAxisData& a = m_axes[size_t(axis)];
        // Five completed steps make a complete run and four leave it incomplete, so its readings
        // are left out of the means, as the 99.0 reading of the first test shows.
        a.SetCompletedSteps(run, complete ? 5 : 4, enDataType(kind));
        // Sensors are numbered from 1 in the tests and stored from index 0.
        for (auto [sensor, value] : readings)
            a.SetTempReading(run, kind, unsigned(sensor - 1), value);
    }

    // The document is built from the current m_axes, so Run calls must come first. An empty path
    // leaves the document unsaved; any other path gets its folder created so output can be written
    // beside it.
    std::unique_ptr<COrvaneDoc> Document(const std::string& path = "cal/cal.ovd") const {
        auto doc = MakeDocument(0, m_axes);
        doc->SetPathName(path.empty() ? std::string() : Path(path));
        if (!path.empty()) {
            EXPECT_TRUE(fw::Paths::MakeFolders(Path(path.substr(0, path.rfind('/')))));
        }
        return doc;
    }

    // The file command on the lines of a model file; the updated file's text, or "<missing>".
    int Update(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        WriteText(Path("model.txt"), text);
        // The scripted chooser hands back this path as the operator's pick.
        chooser.answer = Path("model.txt");
        const auto doc = Document();
        // A driver callback returning nullptr makes the command work on files instead of a
        // controller.
        return CThermalModelUpdate([] { return nullptr; }).OnToolsCmmUpdateInitialTempValues(*doc, chooser);
    }
    // Reads an output from the cal folder beside the default document; the tests expect
    // "<missing>" when nothing was written.
    std::string Output(const char* name) const { return ReadFileText(Path(std::string("cal/") + name)); }

    // Expected outputs end each line with CR LF whatever the input used.
    static std::string Crlf(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text;
    }

    // A Serv file of 32 lines: stone sensors 1-4 (line 11), rail sensors 5-8 (line 12).
    static std::vector<std::string> Serv(const std::string& stones = "STONES 4 1 2 3 4",
                                         const std::string& stoneTemps = "STONETEMP 2 0.0 0.0") {
        // Indexes 11, 12, 15 and 16 hold the stone list, rail list, stone temperature and rail
        // temperature lines; all other lines are fillers.
        std::vector<std::string> lines;
        for (int i = 0; i < 32; ++i)
            lines.push_back(fw::Format("LINE%d a b", i));
        lines[11] = stones;
        lines[12] = "RAILS 4 5 6 7 8";
        lines[15] = stoneTemps;
        lines[16] = "RAILTEMP 2 0.0 0.0";
        return lines;
    }
    // Y (axis 1) gets two pitch runs on stone sensors 1-4 and X (axis 0) one pitch run on rail
    // sensors 5-8; the Serv tests derive their expected differences from these numbers.
    void PitchRuns() {
        Run(1, kPitch, 0, {{1, 20.5}, {2, 20.0}, {3, 21.0}, {4, 20.25}});
        Run(1, kPitch, 1, {{1, 20.7}, {2, 20.1}, {3, 21.0}, {4, 20.75}});
        Run(0, kPitch, 2, {{5, 19.0}, {6, 19.5}, {7, 20.0}, {8, 20.0}});
    }

    // Reassigned in case loops to drop runs left by an earlier case.
    std::vector<CAxisData> m_axes = FreshAxes();
    ScriptedExportChooser chooser;
};

TEST_F(ThermalModelTest, CorrdataLinesTakeTheMeanOfTheCompleteRunsOfTheirAxisAndKind) {
    // Axis 0 kind 1 sensor 3 averages 20.0 and 20.6 to 20.3; the incomplete third run is ignored.
    Run(0, 1, 0, {{3, 20.0}});
    Run(0, 1, 1, {{3, 20.6}});
    Run(0, 1, 2, {{3, 99.0}}, false);
    Run(1, kRoll, 4, {{3, 20.5}, {7, 21.04}});
    // Only lines between BEGIN and END with exactly five fields are rewritten; the three-field and
    // ten-field lines and those outside the block pass through.
    std::vector<std::string> lines = {"CORRDATA 1",
                                      "Txy 20 3 0 1.5",
                                      "BEGIN",
                                      "Txy 20 3 0 1.5",
                                      "Txx 20 1 0 1.0",
                                      "Ryy\t20 7 3 -0.25",
                                      "Txy 20 3",
                                      "Txy 20 3 0 1.5 7 8 9 10 11 12",
                                      "END",
                                      "Txy 20 3 0 1.5"};
    // A file of any length is read whole.
    for (int i = 0; i < 200; ++i)
        lines.push_back(fw::Format("; note %d", i));
    ASSERT_EQ(Update(lines), 1);

    // Rewritten fields are padded to eight columns and the fourth becomes tenths of a degree: 20.3
    // gives 203, Txx gives 200, sensor 7 at 21.04 gives 210. A nonzero fourth field adds a line
    // for that sensor with the coefficient negated in four decimals: sensor 3 at 20.5 gives 205
    // and 0.2500.
    std::vector<std::string> expected = {"CORRDATA 1",
                                         "Txy 20 3 0 1.5",
                                         "BEGIN",
                                         "     Txy      20       3     203       1.5",
                                         "     Txx      20       1     200       1.0",
                                         "     Ryy      20       7     210     -0.25",
                                         "     Ryy      20       3     205    0.2500",
                                         "Txy 20 3",
                                         "Txy 20 3 0 1.5 7 8 9 10 11 12",
                                         "END",
                                         "Txy 20 3 0 1.5"};
    // The 200 note lines after END are copied unchanged.
    expected.insert(expected.end(), lines.begin() + 10, lines.end());
    EXPECT_EQ(Output("Corrdata.txt"), Crlf(expected));
    // The success notice names the output file in the document's folder.
    EXPECT_EQ(PromptTexts(),
              std::vector<std::string>{"The updated file " + Path("cal/Corrdata.txt") + " has been created"});
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].title, "Read Thermal Model (Serv/Corrdata) File");
    EXPECT_TRUE(chooser.requests[0].open && chooser.requests[0].fileMustExist);

    // An existing file is replaced only when the operator agrees.
    prompt.Clear();
    // Answering No to the overwrite question makes the call return 0 and keeps the previous
    // output.
    prompt.QueueAnswer(fw::IDNO);
    EXPECT_EQ(Update({"CORRDATA"}), 0);
    EXPECT_EQ(Output("Corrdata.txt"), Crlf(expected));
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, "Overwrite the existing file");
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_YESNO | fw::MB_ICONEXCLAMATION));
}

TEST_F(ThermalModelTest, ACorrdataFileThatCannotBeFilledIsRefusedWithoutOutput) {
    // Sensor 3 reads 0.0 in both runs, so its mean is zero; sensor 4 reads 20.0 in run 1.
    Run(0, 1, 0, {{3, 0.0}});
    Run(0, 1, 1, {{3, 0.0}, {4, 20.0}});
    struct Case {
        const char* line;
        std::string message;
    };
    // Cases: zero mean in the third field, zero mean in the fourth field, sensor number 0, and a
    // kind with no runs at all.
    const Case cases[] = {
        {"Txy 20 3 0 1.5", "The sensor reading for 3 on error Txy has a value of zero."},
        {"Txy 20 4 3 1.5", "The sensor reading for 3 on error Txy has a value of zero."},
        {"Txy 20 0 4 1.5", "The Corrdata file contains an invalid sensor number"},
        {"Txz 20 4 0 1.5", "Failed to find any measured data for one of the sensors.\nHave you completed all "
                           "the measurement runs?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        prompt.Clear();
        EXPECT_EQ(Update({"CORRDATA", "BEGIN", c.line, "END"}), 0);
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{c.message});
        // Each refusal shows one box with a hand icon and creates no file.
        EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONHAND));
        EXPECT_EQ(Output("Corrdata.txt"), "<missing>");
    }
}

TEST_F(ThermalModelTest, ServFileGetsTheStoneAndRailDifferencesOfThePitchRuns) {
    PitchRuns();
    // STONETEMP gets the means of sensor 1 minus 2 and of sensor 3 minus 4 over the Y pitch runs;
    // RAILTEMP gets sensor 5 minus 6 and 7 minus 8 from the single X run, in four decimals.
    ASSERT_EQ(Update(Serv()), 1);
    std::vector<std::string> expected = Serv();
    // The written file keeps only the first 30 of the 32 input lines.
    expected.resize(30);
    // Y pitch: (0.5 + 0.6) / 2 and (0.75 + 0.25) / 2; X pitch: one run.
    expected[15] = "STONETEMP 2 0.5500 0.5000";
    expected[16] = "RAILTEMP 2 -0.5000 0.0000";
    EXPECT_EQ(Output("QmElvan.asc"), Crlf(expected));

    // Without stone sensors the stone line stays as it is.
    std::remove(Path("cal/QmElvan.asc").c_str());
    ASSERT_EQ(Update(Serv("STONES 0")), 1);
    expected[11] = "STONES 0";
    expected[15] = "STONETEMP 2 0.0 0.0";
    EXPECT_EQ(Output("QmElvan.asc"), Crlf(expected));
}

TEST_F(ThermalModelTest, AServFileThatCannotBeFilledShowsItsLastComplaint) {
    const std::vector<std::string> serv = Serv();
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool pitchRuns;
        std::string message;
    };
    // Sensor 9 was never recorded, so its mean counts as zero; the short file ends after 16 lines,
    // before the rail temperature line.
    const Case cases[] = {
        {"count mismatch", Serv("STONES 4 1 2 3 4", "STONETEMP 1 0.0"), true,
         "The Number of Stone Sensors does not match the Stone temp values"},
        {"two stones", Serv("STONES 2 1 2", "STONETEMP 1 0.0"), true,
         "Orvane only supports the use of 4 Stone Sensors"},
        {"zero reading", Serv("STONES 4 1 2 9 4"), true, "The sensor reading for 9 has a value of zero."},
        // The stone line's complaint is followed by the rails'.
        {"no pitch runs", Serv("STONES 4 1 2 3 4", "STONETEMP 1 0.0"), false,
         "Failed to find any X pitch data that is used in the Error Map"},
        {"short file", {serv.begin(), serv.begin() + 16}, true, "File Read Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh axes drop the pitch runs of the previous case.
        m_axes = FreshAxes();
        if (c.pitchRuns)
            PitchRuns();
        prompt.Clear();
        EXPECT_EQ(Update(c.lines), 0);
        // Exactly one box is shown per case, even where both the stone and the rail line fail.
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Output("QmElvan.asc"), "<missing>");
    }
}

TEST_F(ThermalModelTest, TheUpdatedFileLiesBesideTheDocument) {
    auto doc = Document("Cal.ovd/Cal.ovd");
    // The output path is the document's folder joined with the file name, even when that folder is
    // named like a document.
    EXPECT_EQ(CThermalModelUpdate::OutputPath(*doc, "Corrdata.txt"), Path("Cal.ovd/Corrdata.txt"));
    // A document that was never saved has no folder: the command says so and asks for no file.
    doc = Document("");
    // The missing path is reported before the chooser is opened.
    EXPECT_EQ(CThermalModelUpdate([] { return nullptr; }).OnToolsCmmUpdateInitialTempValues(*doc, chooser),
              0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{CThermalModelUpdate::kNoDocumentPath});
    EXPECT_TRUE(chooser.requests.empty());
}

TEST_F(ThermalModelTest, ABrenmoorControllerReceivesTheMeansOfEveryAxisKindAndSensor) {
    for (int axis = 0; axis < 3; ++axis)
        for (int kind = 0; kind < 6; ++kind) {
            // Sensor 1 averages to 20.25 + axis over the two runs and sensor 32 stays 21 + kind,
            // so Y kind 4 gives 21.25 and 25.
            Run(axis, kind, 0, {{1, 20.0 + axis}, {32, 21.0 + kind}});
            Run(axis, kind, 1, {{1, 20.5 + axis}, {32, 21.0 + kind}});
        }
    auto doc = Document();
    // The number given to the fake driver is the one seen in Connect and in the controller folder
    // holding TEMPCOMP.DAT.
    FakeBrenmoor cmm(3);
    CThermalModelUpdate update([&cmm] { return &cmm; });
    EXPECT_TRUE(update.IsEnabled(*doc));
    ASSERT_EQ(update.OnToolsCmmUpdateInitialTempValues(*doc, chooser), 1);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{CThermalModelUpdate::kReinitialise});
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONINFORMATION));
    // The driver sees Disconnect, Connect 3 and regWndNotify in that order.
    EXPECT_EQ(cmm.calls, (std::vector<std::string>{"Disconnect", "Connect 3", "regWndNotify"}));
    const std::string sent = ControllerFile(3, "TEMPCOMP.DAT");
    // Each TEMPCOMP.DAT row is the axis and kind followed by 32 sensor values in four decimals:
    // sensor 1, sensors 2-31, sensor 32.
    auto row = [](const char* head, double first, double others, double last) {
        std::string line = fw::Format("%s %.4f", head, first);
        for (int s = 2; s < 32; ++s)
            line += fw::Format(" %.4f", others);
        return line + fw::Format(" %.4f\n", last);
    };
    // The linear kind carries the reference temperature for every sensor.
    EXPECT_NE(sent.find(row("X 0", 20.0, 20.0, 20.0)), std::string::npos) << sent;
    EXPECT_NE(sent.find(row("Y 4", 21.25, 0.0, 25.0)), std::string::npos) << sent;
    EXPECT_NE(sent.find(row("Z 5", 22.25, 0.0, 26.0)), std::string::npos) << sent;
    // The controller path never opens the file chooser.
    EXPECT_TRUE(chooser.requests.empty());
}

TEST_F(ThermalModelTest, TheBrenmoorUpdateSendsNothingItCannotStandBehind) {
    for (int axis = 0; axis < 3; ++axis)
        for (int kind = 0; kind < 6; ++kind)
            Run(axis, kind, 0, {{1, 20.0}}, !(axis == 2 && kind == 5));
    FakeBrenmoor cmm(3);
    CThermalModelUpdate update([&cmm] { return &cmm; });
    EXPECT_EQ(update.OnToolsCmmUpdateInitialTempValues(*Document(), chooser), 0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{CThermalModelUpdate::kMissingData});
    EXPECT_TRUE(cmm.calls.empty());

    // Completing that run lets the command reach the download, scripted to fail.
    Run(2, 5, 0, {{1, 20.0}});
    prompt.Clear();
    ScriptFailures("BrenmoorVolcomp.BrenmoorMap.DownLoadTempValues");
    EXPECT_EQ(update.OnToolsCmmUpdateInitialTempValues(*Document(), chooser), 0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"The temperature values could not be sent to the "
                                                      "controller.\n\nScripted failure of "
                                                      "BrenmoorVolcomp.BrenmoorMap.DownLoadTempValues"});
    // The connection calls are made before the download fails, yet no file is written.
    EXPECT_EQ(cmm.calls, (std::vector<std::string>{"Disconnect", "Connect 3", "regWndNotify"}));
    EXPECT_EQ(ControllerFile(3, "TEMPCOMP.DAT"), "<missing>");

    prompt.Clear();
    // A failing TempValues lookup is reported as a missing BrenmoorVolcomp component.
    ScriptFailures("BrenmoorVolcomp.TempValues");
    EXPECT_EQ(update.OnToolsCmmUpdateInitialTempValues(*Document(), chooser), 0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{CMapComponent::MissingText("BrenmoorVolcomp")});
}

TEST_F(ThermalModelTest, ABrenmoorControllerOfAnotherSerialGetsTheValuesOnlyWhenTheOperatorSaysSo) {
    for (int axis = 0; axis < 3; ++axis)
        for (int kind = 0; kind < 6; ++kind)
            Run(axis, kind, 0, {{1, 20.0}});
    FakeBrenmoor cmm(3);
    cmm.serial = "M-4711-0815";
    CThermalModelUpdate update([&cmm] { return &cmm; });
    // With no answer queued the serial question is declined, kNothingSent follows and the driver
    // is never called.
    EXPECT_EQ(update.OnToolsCmmUpdateInitialTempValues(*Document(), chooser), 0);
    EXPECT_EQ(PromptTexts(),
              (std::vector<std::string>{"The document was made for SN1; the controller reports "
                                        "M-4711-0815. Send the temperature values anyway?",
                                        CSerialCheck::kNothingSent}));
    EXPECT_TRUE(cmm.calls.empty());
    EXPECT_EQ(ControllerFile(3, "TEMPCOMP.DAT"), "<missing>");

    prompt.Clear();
    // A Yes answer sends the values despite the differing serial.
    prompt.QueueAnswer(fw::IDYES);
    EXPECT_EQ(update.OnToolsCmmUpdateInitialTempValues(*Document(), chooser), 1);
    EXPECT_NE(ControllerFile(3, "TEMPCOMP.DAT"), "<missing>");
}

TEST_F(ThermalModelTest, EnabledWithAnErrorMapAndAConnectedBrenmoorDriver) {
    FakeBrenmoor brenmoor(0);
    FakeKavor kavor(0);
    const auto doc = Document();
    // A Brenmoor driver built with 0 disables the command, a Kavor driver or no driver leaves it
    // enabled, and a default-constructed document disables it.
    EXPECT_FALSE(CThermalModelUpdate([&brenmoor] { return &brenmoor; }).IsEnabled(*doc));
    EXPECT_TRUE(CThermalModelUpdate([&kavor] { return &kavor; }).IsEnabled(*doc));
    EXPECT_TRUE(CThermalModelUpdate([] { return nullptr; }).IsEnabled(*doc));
    COrvaneDoc empty;
    EXPECT_FALSE(CThermalModelUpdate([] { return nullptr; }).IsEnabled(empty));
}

} // namespace
