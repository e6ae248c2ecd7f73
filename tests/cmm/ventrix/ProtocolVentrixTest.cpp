/*
 * Tests the Ventrix CMM driver against a fake bridge that is registered as a component server. The
 * fake writes each call it receives into calls.log, one hex identifier per line. The tests steer
 * it by writing refuse.txt, raise.txt, position.txt or out-<id>.txt into the same temporary
 * folder. Before each test, the fixture installs a new component registry and settings store as
 * the scoped context, and each test gets a new driver. Connected registers the fake, connects and
 * then empties the log, so a test's assertions see only the calls made by the step under test.
 */
#include "cmm/ventrix/ProtocolVentrix.h"

#include "cmm/ventrix/BridgeInterface.h"
#include "framework/core/AppContext.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/FileIO.h"
#include "framework/core/MemorySettingsStore.h"

#include "tests/common/BuildTree.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The driver on the fake bridge, in a fresh program run (no bridge connection yet).
class ProtocolVentrix : public ::testing::Test {
protected:
    // Components.conf lives in this test's temporary folder, so the fake is the only server a test
    // has registered; the ScopedContext keeps the settings and registry in force until TearDown.
    void SetUp() override {
        m_folder = testing_support::MakeTempFolder("ventrix");
        m_registry = std::make_unique<fw::ComponentRegistry>(m_folder + "/Components.conf");
        fw::AppContext c;
        c.settings = &settings;
        c.components = m_registry.get();
        m_context = std::make_unique<fw::ScopedContext>(c);
    }
    void TearDown() override {
        // The driver is destroyed while the context it was created under is still installed; the
        // context goes only afterwards.
        cmm.reset();
        m_context.reset();
    }

    // ASSERT in a void helper returns only from the helper, so the calling test carries on after a
    // failed registration and its later checks fail too.
    void RegisterFake() {
        std::string error;
        ASSERT_EQ(m_registry->RegisterServer(FAKEVENTRIXBRIDGE_LIBRARY, &error), fw::ComResult::Ok) << error;
    }
    // The log is emptied after the connection, so the calls made by connecting never show up in
    // what a test later compares.
    void Connected() {
        RegisterFake();
        ASSERT_EQ(cmm->Connect(0), CMM_ONLINE) << cmm->GetLastError();
        Write("calls.log", "");
    }
    // Each line is one call as the fake recorded it, in order.
    Lines Calls() const {
        Lines lines;
        std::istringstream in(Read("calls.log"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    void Write(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(fw::WriteFileAtomic(m_folder + "/" + name, text));
    }
    std::string Read(const std::string& name) const {
        std::vector<uint8_t> bytes;
        fw::ReadFileBytes(m_folder + "/" + name, bytes);
        return std::string(bytes.begin(), bytes.end());
    }

    fw::MemorySettingsStore settings;
    std::unique_ptr<CProtocolVentrix> cmm = std::make_unique<CProtocolVentrix>();

private:
    std::string m_folder;
    std::unique_ptr<fw::ComponentRegistry> m_registry;
    std::unique_ptr<fw::ScopedContext> m_context;
};

// Across connect, disconnect and connect again, the log shows the connection sequence only once; a
// second driver in the same run connects without adding a line, so the last entry is unchanged.
TEST_F(ProtocolVentrix, OnlyTheFirstConnectionOfTheRunConnectsTheBridge) {
    RegisterFake();
    EXPECT_EQ(cmm->ThreadSafe(), 0);
    EXPECT_EQ(cmm->Connect(7), CMM_ONLINE);
    EXPECT_EQ(cmm->IsConnected(), 1u);
    EXPECT_EQ(cmm->Disconnect(), CMM_OFFLINE);
    EXPECT_EQ(cmm->IsConnected(), 0u);
    EXPECT_EQ(cmm->Connect(0), CMM_ONLINE);
    EXPECT_EQ(Calls(), (Lines{"0x60030004", "0x60030005", "0x60030006"}));
    // Another driver of the same run reconnects too.
    CProtocolVentrix second;
    EXPECT_EQ(second.Connect(0), CMM_ONLINE);
    EXPECT_EQ(Calls().back(), "0x60030006");
}

// Once the refusal is lifted, the connection call appears again as the last entry, which shows
// that the refused attempt did not mark the run as connected.
TEST_F(ProtocolVentrix, AFailedConnectionCarriesTheBridgesText) {
    RegisterFake();
    Write("refuse.txt", "0x60030004");
    EXPECT_EQ(cmm->Connect(0), CMM_ERROR) << "the bridge's own status";
    EXPECT_EQ(cmm->GetLastError(), "Refused 0x60030004\n");
    EXPECT_EQ(cmm->IsConnected(), 0u);
    Write("refuse.txt", "");
    EXPECT_EQ(cmm->Connect(0), CMM_ONLINE);
    EXPECT_EQ(Calls().back(), "0x60030004") << "a failed connection does not count";
}

// Nothing is registered here, so creating the bridge instance fails and the error names the
// component that was asked for.
TEST_F(ProtocolVentrix, WithoutABridgeThereIsNoConnection) {
    EXPECT_EQ(cmm->Connect(0), CMM_ERROR);
    EXPECT_EQ(cmm->GetLastError(), "Unable to create an instance of VentrixPrj35.Ventrix35\n");
    EXPECT_EQ(cmm->IsConnected(), 0u);
}

// Shifting x and y by 0.5 each stays within the tolerance, so only the first pin reaches the
// bridge; a 1.5 step in z sends it a second time.
TEST_F(ProtocolVentrix, AProbePinIsSentOnlyWhenItMovedMoreThanOneMillimetre) {
    Connected();
    tagPROBEPIN pin;
    pin.x = 10.0f;
    pin.y = 20.0f;
    pin.z = 30.0f;
    EXPECT_EQ(cmm->SetupProbePin(pin), CMM_READY);
    pin.x += 0.5f;
    pin.y -= 0.5f;
    EXPECT_EQ(cmm->SetupProbePin(pin), CMM_READY);
    EXPECT_EQ(Calls(), (Lines{"0x60030009"}));
    pin.z += 1.5f;
    EXPECT_EQ(cmm->SetupProbePin(pin), CMM_READY);
    EXPECT_EQ(Calls(), (Lines{"0x60030009", "0x60030009"}));
}

// Only the text "1" counts as manual; an empty value, "0" and "True" all give 0, as does a missing
// setting.
TEST_F(ProtocolVentrix, ManualComesFromTheBridgesSetting) {
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"0", 0}, {"", 0}, {"True", 0}};
    EXPECT_EQ(cmm->IsManual(), 0) << "missing";
    for (const auto& [text, manual] : cases) {
        settings.SetText(bridge::kSettingsSection, "Manual", text);
        EXPECT_EQ(cmm->IsManual(), manual) << text;
    }
}

TEST_F(ProtocolVentrix, MovesAreLoggedAndTheirFailuresReported) {
    Connected();
    EXPECT_EQ(cmm->MoveTo(10.0f, 20.0f, 30.0f, 0.0f, 0), CMM_READY);
    EXPECT_EQ(cmm->GetListCommLog().Lines().back(), ">> MOVE TO  10.0000 , 20.0000,  30.0000");
    Write("refuse.txt", "0x60030008");
    EXPECT_EQ(cmm->MoveTo(1.0f, 2.0f, 3.0f, 0.0f, 0), CMM_ERROR);
    EXPECT_EQ(cmm->GetLastError(), "Refused 0x60030008\n");
    Write("refuse.txt", "");
    Write("raise.txt", "0x60030008");
    EXPECT_EQ(cmm->MoveTo(1.0f, 2.0f, 3.0f, 0.0f, 0), CMM_ERROR);
    EXPECT_EQ(cmm->GetLastError(), "Broken 0x60030008\n");
}

// The fake reports 1, 2, 3 by default; on a refused reading, q keeps the 7 the test put in it.
TEST_F(ProtocolVentrix, AFailedReadingLeavesThePositionAlone) {
    Connected();
    tagCMMPOS p;
    EXPECT_EQ(cmm->GetPosition(p), CMM_READY);
    EXPECT_EQ((std::array<float, 3>{p.x, p.y, p.z}), (std::array<float, 3>{1, 2, 3}));
    Write("refuse.txt", "0x60030007");
    tagCMMPOS q;
    q.x = 7.0f;
    EXPECT_EQ(cmm->GetPosition(q), CMM_ERROR);
    EXPECT_EQ(q.x, 7.0f);
    EXPECT_EQ(cmm->GetLastError(), "Refused 0x60030007\n");
}

// These answers need no connection; GetMoveParam reports that it is unsupported, yet it still
// fills x with 1000.
TEST_F(ProtocolVentrix, FixedAnswers) {
    EXPECT_EQ(cmm->GetCmmType(), "Ventrix");
    EXPECT_EQ(cmm->GetCmmManufacturer(), "QRV");
    EXPECT_EQ(cmm->GetCmmDriverVersion(), "1.0.0");
    EXPECT_EQ(cmm->GetCmmDriverReleaseDate(), "3/16/2005");
    EXPECT_EQ(cmm->GetFirmwareVersion(), "Info not available");
    tagMOVEPARAM m;
    EXPECT_EQ(cmm->GetMoveParam(m), CMM_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(m.x, 1000.0f);
}

} // namespace

TEST_F(ProtocolVentrix, APositionThatIsNoNumberIsAFailedReading) {
    Connected();
    for (const char* position : {"nan 2 3", "1 inf 3", "1 2 -inf", "1e39 2 3"}) {
        SCOPED_TRACE(position);
        // The error list is emptied for each case, so GetLastError reflects only this position;
        // 1e39 is beyond the float range, much like the infinities.
        cmm->EmptyErrorList();
        Write("position.txt", position);
        tagCMMPOS p;
        p.x = 7.0f;
        EXPECT_EQ(cmm->GetPosition(p), CMM_ERROR);
        EXPECT_EQ(p.x, 7.0f);
        EXPECT_NE(cmm->GetLastError().find("Ventrix reported a position that is not a number"),
                  std::string::npos);
    }
}

// What the bridge hands over is passed on as floats: a value beyond their range (or no number) is
// a failed reading that leaves the caller's values alone, never an infinite speed or limit.
TEST_F(ProtocolVentrix, ValuesBeyondTheRangeOfTheMachinesValuesAreFailedReadings) {
    Connected();
    // Each case names the file that holds the fake's answer to one bridge call and a reader that
    // carries the first value in and out, so one check shows whether the caller's value survived
    // the failure.
    struct Case {
        const char* name;
        const char* file;
        const char* values;
        std::function<enCMMStatus(CProtocolVentrix&, float&)> read; // the first value read
    };
    const Case cases[] = {
        {"maximum speed", "out-0x6003000E.txt", "1e39",
         [](CProtocolVentrix& c, float& first) {
             float y, z, w, a5, a6;
             return c.GetMaxVel(first, y, z, w, a5, a6);
         }},
        {"maximum acceleration", "out-0x60030010.txt", "800 nan 800",
         [](CProtocolVentrix& c, float& first) {
             float y, z, w, a5, a6;
             return c.GetMaxAccel(first, y, z, w, a5, a6);
         }},
        {"acceleration", "out-0x60030012.txt", "10 10 -1e39",
         [](CProtocolVentrix& c, float& first) {
             tagCMMAXES a;
             a.x = first;
             const enCMMStatus r = c.GetAccel(a);
             first = a.x;
             return r;
         }},
        {"software limit", "out-0x6003000B.txt", "850 1200 inf -5 -6 -600",
         [](CProtocolVentrix& c, float& first) {
             tagCMMLIMITS l;
             l.xPlus = first;
             const enCMMStatus r = c.GetLimits(l, LIMITS_SOFTWARE);
             first = l.xPlus;
             return r;
         }},
        {"probe pin", "out-0x6003000A.txt", "1 2 3e40",
         [](CProtocolVentrix& c, float& first) {
             tagPROBEPIN p;
             p.x = first;
             const enCMMStatus r = c.GetProbePin(p);
             first = p.x;
             return r;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad answer in each case sits in a different place (first, second or last value), so
        // the whole answer has to be checked and not only its first field.
        cmm->EmptyErrorList();
        Write(c.file, c.values);
        float first = 7.0f;
        EXPECT_EQ(c.read(*cmm, first), CMM_ERROR);
        EXPECT_EQ(first, 7.0f) << "the caller's value stays";
        EXPECT_NE(
            cmm->GetLastError().find(std::string("Ventrix reported a ") + c.name + " that cannot be used"),
            std::string::npos)
            << cmm->GetLastError();
        // Values within the range pass as they are.
        std::istringstream given(c.values);
        std::string within, word;
        // Every given word becomes a 5, so the answer keeps its count; for example "10 10 -1e39"
        // becomes "5 5 5 ", and the read must then succeed with 5.
        while (given >> word)
            within += "5 ";
        Write(c.file, within);
        EXPECT_EQ(c.read(*cmm, first), CMM_READY);
        EXPECT_EQ(first, 5.0f);
    }
}

TEST_F(ProtocolVentrix, PercentagesThatCannotBeRightAreRefusedBeforeTheBridgeIsCalled) {
    Connected();
    // Percentages must lie between 0 and 100; -0.5 and 100.5 fall just outside, and NaN, the
    // infinities and 1e30 must be refused too.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y, z;
    } cases[] = {{nan, 50, 50},    {inf, 50, 50},   {-10, 50, 50}, {-0.5f, 50, 50},
                 {100.5f, 50, 50}, {1e30f, 50, 50}, {50, nan, 50}, {50, 50, -inf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        tagCMMAXES percent;
        percent.x = c.x;
        percent.y = c.y;
        percent.z = c.z;
        cmm->EmptyErrorList();
        EXPECT_EQ(cmm->SetupPerMaxAccel(percent), CMM_ERROR);
        EXPECT_NE(cmm->GetLastError().find("The acceleration percentage"), std::string::npos);
        // The speed setter is tried only on the cases whose bad value is in x.
        if (c.y == 50 && c.z == 50) {
            EXPECT_EQ(cmm->SetupPerMaxVel(percent), CMM_ERROR);
            EXPECT_NE(cmm->GetLastError().find("The speed percentage"), std::string::npos);
        }
    }
    // None of the refused cases reached the bridge; exactly 100 is accepted, and each setter then
    // logs its own call.
    EXPECT_TRUE(Calls().empty());
    tagCMMAXES full;
    full.x = full.y = full.z = 100.0f;
    EXPECT_EQ(cmm->SetupPerMaxVel(full), CMM_READY);
    EXPECT_EQ(cmm->SetupPerMaxAccel(full), CMM_READY);
    EXPECT_EQ(Calls(), (Lines{"0x6003000D", "0x6003000F"}));
}

// The bridge answers only the thread that connected it; a call from another part of the program
// tells the operator what failed and what to do, not the component layer's words.
TEST_F(ProtocolVentrix, ACallFromAnotherThreadSaysWhatFailedAndWhatToDo) {
    Connected();
    enCMMStatus result = CMM_READY;
    // The call is made from a thread other than the one that connected; the message must leave out
    // the component layer's "marshalled" and instead name the action and the remedy.
    std::thread other([&] {
        tagCMMAXES percent;
        percent.x = percent.y = percent.z = 50.0f;
        result = cmm->SetupPerMaxVel(percent);
    });
    other.join();
    EXPECT_EQ(result, CMM_ERROR);
    const std::string told = cmm->GetLastError();
    EXPECT_EQ(told.find("marshalled"), std::string::npos) << told;
    EXPECT_NE(told.find("The Ventrix bridge could not be called for setting the speeds"), std::string::npos)
        << told;
    EXPECT_NE(told.find("connect it again"), std::string::npos) << told;
    EXPECT_TRUE(Calls().empty()) << "the bridge was never reached";
}
