/*
 * Tests the recorder that pairs a dial indicator's readings with a 1-D laser's, and the dialog
 * that drives it from an amplifier on a serial port. The recorder tests take indicator readings
 * from a queue through the read function they pass in, and laser readings from a scripted laser
 * that also logs its resets. The dialog tests map COM3 to a pseudo-terminal. There a thread
 * answers each ENQ with the next reading, and the tests run on the real clock. Errors reach the
 * operator through the fixture's prompt and are checked with Messages().
 */
#include "equipment/ui/DlgMetroIndVsLaser.h"
#include "equipment/ui/StrIndRecorder.h"

#include "tests/common/PtyPeer.h"
#include "tests/common/TestHome.h"
#include "tests/instruments/TestDevices.h"
#include "tests/shell/tools/ToolsFixture.h"

#include "equipment/ui/EquipmentButtonRules.h"
#include "equipment/ui/PortComboBox.h"
#include "framework/core/FileIO.h"
#include "instruments/ResultCodes.h"

#include <gmock/gmock.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <atomic>
#include <deque>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

// A 1-D laser that also records its resets.
class Laser : public testdev::ScriptedLaser1D {
public:
    // Each Reset type, in order, so a test can check that a laser error is followed by a zero
    // reset.
    std::vector<int> resets;
    int Reset(enResetType type) override {
        resets.push_back(type);
        return instr::kSuccess;
    }
    // A fixed intensity, which Read passes on as live.intensity.
    int GetIntensityIFM(int& i) override {
        i = 64;
        return instr::kSuccess;
    }
    int GetRangeIFM(enSensorRange& r) override {
        r = range;
        return instr::kSuccess;
    }
    // A test sets this out of range: the laser still reads, but its reading is marked not valid.
    enSensorRange range = SENSOR_IN_RANGE;
};

class StrIndRecording : public tools_test::ToolsFixture {
protected:
    // The indicator's readings in turn; a NaN fails with "No reply".
    CStrIndRecorder Recorder(CLaser1D* laser) {
        return CStrIndRecorder(
            [this](double& value, std::string& error) {
                ++indicatorReads;
                // An empty queue gives 0.0 and succeeds, so tests need not queue a reading for
                // every call.
                value = indicator.empty() ? 0.0 : indicator.front();
                if (!indicator.empty())
                    indicator.pop_front();
                // value != value holds only for NaN, which stands for an indicator that does not
                // answer.
                if (value != value) {
                    error = "No reply";
                    return false;
                }
                return true;
            },
            laser);
    }
    std::deque<double> indicator;
    // Counted so a test can show that a refused count takes no reading.
    int indicatorReads = 0;
    Laser laser;
};

TEST_F(StrIndRecording, ARowHoldsTheMeansOfNReadingsOfBoth) {
    CStrIndRecorder recorder = Recorder(&laser);
    indicator = {1.0, 2.0};
    laser.readings = {0.1, 0.2};
    ASSERT_TRUE(recorder.Record(2));
    ASSERT_EQ(recorder.Rows().size(), 1u);
    // The means of two readings: (0.1 + 0.2) / 2 = 0.15 and (1 + 2) / 2 = 1.5, each with four
    // decimals. The time is HH:MM:SS.
    EXPECT_EQ(recorder.Rows()[0].laser, "0.1500");
    EXPECT_EQ(recorder.Rows()[0].indicator, "1.5000");
    EXPECT_THAT(recorder.Rows()[0].time, MatchesRegex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"));
}

TEST_F(StrIndRecording, RefusedCountsAndFailedDevicesRecordNothing) {
    const double kFails = std::nan("");
    struct Case {
        unsigned count;
        std::deque<double> indicator;
        enStatusIFM laserStatus;
        std::string message;
        std::vector<int> resets;
    } cases[] = {
        {0, {1.0}, STATUS_IFM_NORMAL, CStrIndRecorder::kCountRefused, {}},
        {101, {1.0}, STATUS_IFM_NORMAL, CStrIndRecorder::kCountRefused, {}},
        {3, {1.0, kFails}, STATUS_IFM_NORMAL, "Indicator error\n\nNo reply", {}},
        {3, {1.0, 1.0}, STATUS_IFM_BEAM_PATH, "Laser error\n\nBeam blocked", {RESET_ZERO}},
    };
    // Counts 0 and 101 are refused before any device is read. In the third case the second
    // indicator reading fails. In the fourth the laser reports a blocked beam and gets a zero
    // reset. No row is kept in any case.
    for (const Case& c : cases) {
        CStrIndRecorder recorder = Recorder(&laser);
        indicator = c.indicator;
        indicatorReads = 0;
        laser.status = c.laserStatus;
        laser.statusText = "Beam blocked";
        laser.resets.clear();
        prompt.Clear();
        EXPECT_FALSE(recorder.Record(c.count)) << c.count;
        EXPECT_TRUE(recorder.Rows().empty()) << c.count;
        EXPECT_THAT(Messages(), ElementsAre(c.message));
        EXPECT_EQ(laser.resets, c.resets) << c.message;
        // Only the refused count is certain to read nothing; the other cases read before they
        // fail.
        if (c.count == 0) {
            EXPECT_EQ(indicatorReads, 0) << "a count of 0 takes no readings";
        }
    }
}

TEST_F(StrIndRecording, WorksWithoutALaser) {
    CStrIndRecorder recorder = Recorder(nullptr);
    indicator = {3.0, 5.0, 7.0};
    // Three readings are queued and the row's mean is (5 + 7) / 2 = 6, so the 3 is taken before
    // Record. The laser column shows zero when there is no laser.
    recorder.Zero();
    EXPECT_FALSE(recorder.Read().haveLaser);
    ASSERT_TRUE(recorder.Record(2));
    EXPECT_EQ(recorder.Rows()[0].laser, "0.0000");
    EXPECT_EQ(recorder.Rows()[0].indicator, "6.0000");
}

TEST_F(StrIndRecording, LiveReadingsShowTheLaserErrorAndResetIt) {
    CStrIndRecorder recorder = Recorder(&laser);
    laser.readings = {0.25};
    // An out-of-range reading still counts as a laser reading, but laserValid is false.
    laser.range = SENSOR_OUT_OF_RANGE;
    CStrIndRecorder::Live live = recorder.Read();
    EXPECT_TRUE(live.laserOk);
    EXPECT_FALSE(live.laserValid) << "out of range";
    EXPECT_EQ(live.intensity, 64);
    EXPECT_DOUBLE_EQ(live.laser, 0.25);
    laser.status = STATUS_IFM_BEAM_PATH;
    laser.statusText = "Beam blocked";
    // A failing status gives the laser's own text and a zero reset.
    live = recorder.Read();
    EXPECT_FALSE(live.laserOk);
    EXPECT_EQ(live.laserError, "Beam blocked");
    EXPECT_THAT(laser.resets, ElementsAre(RESET_ZERO));
}

TEST_F(StrIndRecording, SaveWritesOneLinePerRowAndReplacesTheFile) {
    CStrIndRecorder recorder = Recorder(&laser);
    indicator = {1.0, 2.0, 4.0};
    laser.readings = {0.1, 0.2, 0.4};
    ASSERT_TRUE(recorder.Record(2));
    ASSERT_TRUE(recorder.Record(1));
    // No row 5, so both rows stay and both are saved.
    recorder.DeleteRow(5); // no such row
    const std::string path = testing_support::MakeTempFolder() + "/rows.dat";
    // Longer than what Save writes, so the regex can only match if the old file is replaced rather
    // than overwritten in place.
    std::ofstream(path) << "an older and much longer file\n\n\n";
    ASSERT_TRUE(recorder.Save(path));
    std::string text;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(path, bytes));
    text.assign(bytes.begin(), bytes.end());
    // One line per Record call, tab separated: the first from 1, 2 and 0.1, 0.2, the second from 4
    // and 0.4.
    EXPECT_THAT(text, MatchesRegex("..:..:..\t0.1500\t1.5000\n..:..:..\t0.4000\t4.0000\n"));
    recorder.DeleteRow(0);
    EXPECT_EQ(recorder.Rows().size(), 1u);

    EXPECT_FALSE(recorder.Save("/no/such/folder/rows.dat"));
    EXPECT_THAT(Messages(), ElementsAre("File could not be opened:\n /no/such/folder/rows.dat"));
}

// The amplifier at the far end of a pseudo-terminal: each ENQ it receives is answered with the
// next of its readings.
class AmplifierSim {
public:
    // The thread starts in the body, after every member it uses has been built.
    explicit AmplifierSim(std::vector<std::string> replies) : m_replies(std::move(replies)) {
        m_thread = std::thread([this] { Run(); });
    }
    // Stops and joins the thread before the pseudo-terminal and the replies are destroyed.
    ~AmplifierSim() {
        m_stop = true;
        m_thread.join();
    }
    const std::string& SlavePath() const { return m_peer.SlavePath(); }
    int Asked() const { return m_asked; }

private:
    void Run() {
        while (!m_stop) {
            // Anything but an ENQ is skipped, and the loop checks m_stop again.
            if (m_peer.Receive(1, 20) != "\x05")
                continue;
            // The replies are taken in turn by a modulo, so with {"1.0", "2.0"} the third request
            // gets "1.0" again. Each reply ends with CR.
            m_peer.Send(m_replies[size_t(m_asked) % m_replies.size()] + "\r");
            ++m_asked;
        }
    }
    serial_test::PtyPeer m_peer;
    std::vector<std::string> m_replies;
    std::atomic<bool> m_stop{false};
    // Atomic, because the test thread reads it through Asked while Run increments it.
    std::atomic<int> m_asked{0};
    std::thread m_thread;
};

// The dialog with the amplifier on "COM3" (the simulated amplifier) and the line's real time.
class StrIndDialog : public StrIndRecording {
protected:
    StrIndDialog() {
        // The port text the dialog takes, COM3, leads through the Ports settings to the simulated
        // amplifier's device.
        settings.SetText("Ports", "COM3", amplifier.SlavePath());
        fw::AppContext c = fw::Context();
        c.clock = &realClock;
        m_realTime = std::make_unique<fw::ScopedContext>(c);
    }
    template <class T> T* Child(const char* name) {
        T* child = dialog->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Connect(const char* port) {
        Child<CPortComboBox>("port")->setEditText(port);
        Child<QPushButton>("connect")->click();
    }

    AmplifierSim amplifier{{"1.0", "2.0"}};
    fw::RealClock realClock;
    std::unique_ptr<fw::ScopedContext> m_realTime;
    // Declared last, so it is destroyed first, while the amplifier's thread is still running. It
    // is built on the laser of the base fixture, which outlives it.
    std::unique_ptr<CDlgMetroIndVsLaser> dialog = std::make_unique<CDlgMetroIndVsLaser>(&laser);
};

TEST_F(StrIndDialog, PortTextsAreCheckedBeforeTheAmplifierIsTried) {
    EXPECT_EQ(Child<CPortComboBox>("port")->currentText(), CEquipmentButtonRules::kSelectPort)
        << "the empty box asks for a port";
    // Clicking with the empty box gives the first message; the four texts that follow each give
    // one more.
    Child<QPushButton>("connect")->click();
    Connect("COM");
    Connect("XOM1");
    Connect("COM0");
    Connect("COM7"); // no such device
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_THAT(messages[0],
                ::testing::StartsWith("First three characters of the PORT name must be a number."));
    EXPECT_THAT(messages[1], ::testing::StartsWith("Invalid RS232 communication string specified."));
    EXPECT_THAT(messages[2],
                ::testing::StartsWith("First three characters of the PORT name must be a number."));
    EXPECT_THAT(messages[3],
                ::testing::StartsWith("The characters after COM must be an integer number larger"));
    EXPECT_THAT(messages[4], ::testing::StartsWith("The amplifier could not be connected on COM7."));
    EXPECT_FALSE(dialog->IsConnected()) << "a failed amplifier is not shown connected";
    EXPECT_EQ(Child<QPushButton>("connect")->text(), "&Connect");
    EXPECT_TRUE(Child<CPortComboBox>("port")->isEnabled());
}

TEST_F(StrIndDialog, RecordsTheAmplifierOnItsPortAgainstTheLaserAndSaves) {
    // Nothing to act on yet: no amplifier to record from, no row to delete or save.
    for (const char* name : {"record", "deleteAll", "save"})
        EXPECT_FALSE(Child<QPushButton>(name)->isEnabled()) << name;
    Connect("COM3");
    EXPECT_TRUE(Child<QPushButton>("record")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("save")->isEnabled());
    ASSERT_TRUE(dialog->IsConnected()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(Child<QPushButton>("connect")->text(), "Dis&connect");
    EXPECT_FALSE(Child<CPortComboBox>("port")->isEnabled());
    Child<QLineEdit>("count")->setText("2");
    laser.readings = {0.1, 0.2};
    Child<QPushButton>("record")->click();
    // A count of 2 makes two requests; the replies 1.0 and 2.0 give 1.5 in the indicator column.
    EXPECT_EQ(amplifier.Asked(), 2);
    QTreeWidget* rows = Child<QTreeWidget>("rows");
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    EXPECT_EQ(rows->topLevelItem(0)->text(2), "1.5000");
    EXPECT_TRUE(Child<QPushButton>("deleteAll")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>("save")->isEnabled());

    const std::string path = testing_support::MakeTempFolder() + "/indicator.dat";
    // Stands in for the file dialog, so the save goes to the temporary path.
    dialog->SetSaveChooser([path] { return path; });
    Child<QPushButton>("save")->click();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(path, bytes));
    EXPECT_THAT(std::string(bytes.begin(), bytes.end()), MatchesRegex("..:..:..\t0.1500\t1.5000\n"));

    // Shown so the tree has a laid-out viewport to click in.
    dialog->show();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualItemRect(rows->topLevelItem(0)).center());
    EXPECT_TRUE(Child<QPushButton>("deleteLine")->isEnabled());
    // A point near the viewport's bottom lies below the only row, so the click clears the
    // selection.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(5, rows->viewport()->height() - 5));
    EXPECT_FALSE(Child<QPushButton>("deleteLine")->isEnabled()) << "a click below the rows";
    rows->setCurrentItem(rows->topLevelItem(0));
    Child<QPushButton>("deleteLine")->click();
    EXPECT_EQ(rows->topLevelItemCount(), 0);
    EXPECT_FALSE(Child<QPushButton>("deleteAll")->isEnabled());

    // While connected the same button disconnects, and the port box can be changed again.
    Child<QPushButton>("connect")->click();
    EXPECT_FALSE(dialog->IsConnected());
    EXPECT_FALSE(Child<QPushButton>("record")->isEnabled());
    EXPECT_TRUE(Child<CPortComboBox>("port")->isEnabled());
}

} // namespace
