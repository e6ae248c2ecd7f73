/*
 * Tests the Kestrelink laser automation object through its dispatch interface. The fixture
 * registers the built library in a component registry kept in a temporary folder and creates the
 * object by ProgID. The box library is simulated, and a fake clock in the context records waits
 * instead of sleeping. Tests invoke members by dispatch id, read LastError for the reason of a
 * failure, and compare the box's call log with the expected calls. Script sets what the simulated
 * box reports, TakeLog returns and clears the log, and Reset clears both.
 */
#include "laserlibs/kestrelink/ILaser.h"

#include "tests/common/DeviceStandinLibrary.h"
#include "tests/common/TestHome.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ComInit.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/DispatchDriver.h"
#include "framework/core/FileIO.h"
#include "framework/core/Process.h"
#include "tests/common/BuildTree.h"

#include <gtest/gtest.h>

#include <thread>

using fw::ComResult;
using fw::DispId;
using fw::InvokeKind;
using fw::Variant;
using namespace kestrelink;

namespace {

// A file that cannot be read gives empty text, so a missing store compares as empty.
std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(path, bytes))
        return std::string();
    return std::string(bytes.begin(), bytes.end());
}

// The laser object created by ProgID from a store of the test's own, on the simulated box library:
// one box (handle 4097), the compensation board in slot 0 and the PCAL board in slot 1.
class Kestrelink : public ::testing::Test {
protected:
    void SetUp() override {
        // COM must be initialized on this thread before the server is registered or any object is
        // created.
        ASSERT_EQ(fw::ComInit(), ComResult::Ok);
        std::string error;
        ASSERT_EQ(registry.RegisterServer(KESTRELINK_LIBRARY, &error), ComResult::Ok) << error;
        laser = Create(kVersionIndependentProgId);
    }
    void TearDown() override {
        // The object is released while COM is still initialized.
        laser.ReleaseDispatch();
        fw::ComUninit();
    }

    fw::DispatchDriver Create(const std::string& progId) {
        fw::DispatchPtr object;
        std::string error;
        // EXPECT, because gtest's fatal assertions compile only in void functions.
        EXPECT_EQ(registry.CreateObject(progId, object, &error), ComResult::Ok) << error;
        return fw::DispatchDriver(object);
    }

    ComResult Call(DispId id) { return laser.Invoke(id, InvokeKind::Method); }
    // Extra arguments are for indexed properties, such as the sensor number of
    // MaterialTemperature.
    ComResult Get(DispId id, Variant& value, std::vector<Variant> args = {}) {
        return laser.Invoke(id, InvokeKind::PropertyGet, std::move(args), &value);
    }
    ComResult Put(DispId id, Variant value) { return laser.Invoke(id, InvokeKind::PropertyPut, {value}); }
    std::string LastError() {
        Variant v;
        // Every call that fails or succeeds leaves some text here, an empty string included, never
        // another type.
        EXPECT_EQ(Get(DISPID_LASTERROR, v), ComResult::Ok);
        EXPECT_EQ(v.GetType(), Variant::Type::Text);
        std::string text;
        v.ToText(text);
        return text;
    }
    double Number(DispId id, std::vector<Variant> args = {}) {
        Variant v;
        EXPECT_EQ(Get(id, v, std::move(args)), ComResult::Ok) << LastError();
        // Starts at -999, so a value that did not convert cannot pass for a plausible 0.
        double d = -999;
        EXPECT_TRUE(v.ToDouble(d));
        return d;
    }
    void Connected() {
        ASSERT_EQ(Call(DISPID_CONNECT), ComResult::Ok) << LastError();
        // Clears the connect sequence from the log, so each test compares only the calls of its
        // own steps.
        box.TakeLog();
    }

    fw::FakeClock clock;
    // Built after clock, which it points to; the box and registry below are built inside this
    // context.
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.clock = &clock;
        return c;
    }()};
    testing_support::DeviceStandinLibrary box{PMC55292API_LIBRARY};
    // A registry file of the test's own, so registering here leaves the per-user store alone.
    fw::ComponentRegistry registry{testing_support::MakeTempFolder("kestrelink") + "/Components.conf"};
    fw::DispatchDriver laser;
};

} // namespace

// Checks the class entry, the type library, the ProgID and AppID keys, the Programmable key, and
// the dispatch id each member name resolves to.
TEST_F(Kestrelink, RegistersItsClassTypeLibraryAndApplicationKeys) {
    EXPECT_TRUE(Create(kProgId).IsAttached());
    auto entry = registry.FindClass(kClassId);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->description, "Laser Object");
    EXPECT_EQ(entry->threadingModel, "Apartment");
    EXPECT_EQ(entry->progId, "Kestrelink.Laser.1");
    EXPECT_EQ(entry->versionIndependentProgId, "Kestrelink.Laser");
    EXPECT_EQ(entry->typeLibId, kLibId);
    auto typeLibrary = registry.FindTypeLibrary(kLibId, "1.0");
    ASSERT_TRUE(typeLibrary);
    EXPECT_EQ(typeLibrary->name, "Kestrelink 1.0 Type Library");
    fw::ComponentStore& store = registry.Store();
    EXPECT_EQ(store.Find("Kestrelink.Laser\\CurVer", ""), std::optional<std::string>("Kestrelink.Laser.1"));
    EXPECT_EQ(store.Find(std::string("Interface\\") + kInterfaceId, ""),
              std::optional<std::string>("ILaser"));
    EXPECT_EQ(store.Find(std::string("AppID\\") + kLibId, ""), std::optional<std::string>("Kestrelink"));
    EXPECT_EQ(store.Find("AppID\\Kestrelink.DLL", "AppID"), std::optional<std::string>(kLibId));
    fw::ComponentStore::Keys keys;
    ASSERT_TRUE(store.Read(keys));
    EXPECT_EQ(keys.count(std::string("CLSID\\") + kClassId + "\\Programmable"), 1u);

    struct Member {
        const char* name;
        DispId id;
    } members[] = {{"Connect", 1},         {"LastError", 2},
                   {"Disconnect", 3},      {"Units", 4},
                   {"MeasurementMode", 5}, {"Direction", 6},
                   {"Reset", 7},           {"LaserValue", 8},
                   {"BeamStrength", 9},    {"ExpCoeff", 10},
                   {"Humidity", 11},       {"AirPressure", 12},
                   {"AirTemperature", 13}, {"MaterialTemperature", 14},
                   {"FindHandle", 16}};
    for (const Member& m : members) {
        DispId id = 0;
        EXPECT_EQ(laser.Object()->GetIDsOfNames(m.name, id), ComResult::Ok) << m.name;
        EXPECT_EQ(id, m.id) << m.name;
    }
}

// Runs the registration program on the per-user store: -s registers, and -u -s removes again. The
// test expects no trace of the names or ids afterwards and the same number of keys as before.
TEST_F(Kestrelink, RegcompUnregisteringRemovesEveryKeyItAdded) {
    const std::string store = fw::ComponentStore::PerUserPath();
    const std::string before = ReadText(store);
    auto run = [](std::vector<std::string> argv) {
        argv.insert(argv.begin(), REGCOMP_PROGRAM);
        return fw::Process::Run(argv, {}, 60000).exitCode;
    };
    ASSERT_EQ(run({"-s", KESTRELINK_LIBRARY}), 0);
    fw::ComponentRegistry user(store);
    std::string classId;
    EXPECT_EQ(user.ClassIdFromProgId("Kestrelink.Laser", classId), ComResult::Ok);
    EXPECT_EQ(classId, kClassId);
    ASSERT_EQ(run({"-u", "-s", KESTRELINK_LIBRARY}), 0);
    const std::string after = ReadText(store);
    EXPECT_EQ(after.find("Kestrelink"), std::string::npos) << after;
    for (const char* id : {kLibId, kClassId, kInterfaceId})
        EXPECT_EQ(after.find(id), std::string::npos) << id;
    fw::ComponentStore::Keys keysBefore, keysAfter;
    ASSERT_TRUE(fw::ComponentStore::Parse(before, keysBefore));
    ASSERT_TRUE(fw::ComponentStore::Parse(after, keysAfter));
    EXPECT_EQ(keysAfter.size(), keysBefore.size());
}

// Before Connect, each listed member fails with "Not Connected". The getters for units, mode,
// direction and coefficient still return their stored defaults.
TEST_F(Kestrelink, BeforeConnectMembersFailWithNotConnectedAndGettersGiveTheStoredValues) {
    struct Case {
        DispId id;
        InvokeKind kind;
        std::vector<Variant> args;
    } failing[] = {
        {DISPID_DISCONNECT, InvokeKind::Method, {}},
        {DISPID_RESET, InvokeKind::Method, {}},
        {DISPID_UNITS, InvokeKind::PropertyPut, {Variant(int32_t(METRIC))}},
        {DISPID_MEASUREMENTMODE, InvokeKind::PropertyPut, {Variant(int32_t(ANGLE_MODE))}},
        {DISPID_DIRECTION, InvokeKind::PropertyPut, {Variant(int32_t(NEGATIVE))}},
        {DISPID_EXPCOEFF, InvokeKind::PropertyPut, {Variant(11.5)}},
        {DISPID_HUMIDITY, InvokeKind::PropertyGet, {}},
        {DISPID_AIRPRESSURE, InvokeKind::PropertyGet, {}},
        {DISPID_AIRTEMPERATURE, InvokeKind::PropertyGet, {}},
        {DISPID_MATERIALTEMPERATURE, InvokeKind::PropertyGet, {Variant(int16_t(1))}},
    };
    for (Case& c : failing) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(laser.Invoke(c.id, c.kind, c.args), ComResult::Fail);
        EXPECT_EQ(LastError(), "Not Connected");
    }
    EXPECT_EQ(Number(DISPID_UNITS), ENGLISH);
    EXPECT_EQ(Number(DISPID_MEASUREMENTMODE), LINEAR_MODE);
    EXPECT_EQ(Number(DISPID_DIRECTION), POSITIVE);
    EXPECT_EQ(Number(DISPID_EXPCOEFF), 0.0);

    // No failure of the call: the value is left alone and the client reads LastError.
    for (DispId id : {DISPID_LASERVALUE, DISPID_BEAMSTRENGTH}) {
        Put(DISPID_UNITS, Variant(int32_t(METRIC))); // another last error first
        Variant value;
        EXPECT_EQ(Get(id, value), ComResult::Ok);
        EXPECT_TRUE(value.IsEmpty());
        EXPECT_EQ(LastError(), "Not Connected");
    }
    // None of these calls reached the box library.
    EXPECT_EQ(box.Log(), "");
}

// The first Connect searches for the box, waits once for 8000 on the fake clock, and sets the
// boards up in the logged order. It leaves units at METRIC and LastError empty.
TEST_F(Kestrelink, ConnectFindsTheBoxWaitsForItAndSetsTheBoardsUp) {
    ASSERT_EQ(Call(DISPID_CONNECT), ComResult::Ok) << LastError();
    EXPECT_EQ(clock.Sleeps(), std::vector<unsigned>{8000});
    EXPECT_EQ(box.TakeLog(), "A55292Find 3\n"
                             "A55292PcalOpen 4097 1\n"
                             "A55292PcalInit 4097 1\n"
                             "A55292PcalSetTimeout 4097 1 60000\n"
                             "A55292PcalSetSampleMode 4097 1 0 0 0 4\n"
                             "A55292CompSelfCal 4097 0\n"
                             "A55292PcalSetUnits 4097 1 0\n"
                             "A55292PcalSetLambda 4097 1 632.991372\n"
                             "A55292PcalSetUnits 4097 1 4\n"
                             "A55292PcalResetLaser 4097 1 0\n");
    EXPECT_EQ(Number(DISPID_UNITS), METRIC);
    EXPECT_EQ(LastError(), "");

    // Connected again, the box already found: no search and no wait.
    ASSERT_EQ(Call(DISPID_CONNECT), ComResult::Ok);
    // The second Connect starts straight at PcalOpen, with no Find call and no second wait.
    EXPECT_EQ(box.TakeLog().rfind("A55292PcalOpen 4097 1\n", 0), 0u);
    EXPECT_EQ(clock.Sleeps().size(), 1u);
}

TEST_F(Kestrelink, ConnectFailuresGiveTheirReason) {
    struct Case {
        const char* script;
        const char* reason;
    } cases[] = {
        {"count 0", "No USB Box found."},
        {"A55292Find 9", "A55292Find failed, no USB Box found."},
        {"box1.slot1 0", "Invalid Slot Value"},
        {"A55292PcalOpen 1", "Error when opening 10887 Board"},
        {"A55292PcalInit 1", "Error Initializing 10887 Board"},
        {"A55292PcalSetTimeout 1", "Error when setting the timeout"},
        {"A55292PcalSetSampleMode 1", "Error when setting the sample mode"},
        {"box1.slot0 65535", "Unable to detect the Compensation Board"},
    };
    // A fresh object for each case, so a box found or a board given up in an earlier case cannot
    // carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        box.Reset();
        box.Script(c.script);
        fw::DispatchDriver fresh = Create(kProgId);
        EXPECT_EQ(fresh.Invoke(DISPID_CONNECT, InvokeKind::Method), ComResult::Fail);
        Variant text;
        fresh.Invoke(DISPID_LASTERROR, InvokeKind::PropertyGet, {}, &text);
        EXPECT_EQ(text, Variant(c.reason));
        // After a failed Connect the object is still unconnected, so Reset fails too.
        EXPECT_EQ(fresh.Invoke(DISPID_RESET, InvokeKind::Method), ComResult::Fail);
    }

    // A board that failed its self-calibration is given up for the object's life.
    box.Reset();
    // After a failed self-calibration, the next Connect does not search again: it fails at once
    // because the compensation board is unavailable.
    box.Script("A55292CompSelfCal 1 0");
    EXPECT_EQ(Call(DISPID_CONNECT), ComResult::Fail);
    EXPECT_EQ(LastError(), "Error when Calibrating Compensation Board\n - Sensors Ignored.\n");
    box.TakeLog();
    EXPECT_EQ(Call(DISPID_CONNECT), ComResult::Fail);
    EXPECT_EQ(LastError(), "Unable to detect the Compensation Board");
    EXPECT_EQ(box.TakeLog().find("A55292Find"), std::string::npos);
}

TEST_F(Kestrelink, FindHandleTakesEachBoardWithTheBoxThatHoldsIt) {
    // Both scripts set box1's slot 1 to 0. With two boxes FindHandle succeeds; with one box it
    // fails with "Invalid Slot Value".
    box.Script("count 2\nbox1.slot1 0");
    EXPECT_EQ(Call(DISPID_FINDHANDLE), ComResult::Ok) << LastError();
    box.Reset();
    box.Script("count 1\nbox1.slot1 0");
    EXPECT_EQ(Call(DISPID_FINDHANDLE), ComResult::Fail);
    EXPECT_EQ(LastError(), "Invalid Slot Value");

    // The first box's compensation board and the second's PCAL board, on an object that found no box yet.
    box.Reset();
    box.Script("count 2\nbox1.slot1 65535\nbox2.slot0 65535");
    // A new object, so Connect must search again under the new script.
    laser = Create(kProgId);
    Connected();
    EXPECT_EQ(Number(DISPID_HUMIDITY), 45);
    ASSERT_EQ(Put(DISPID_EXPCOEFF, Variant(2.5)), ComResult::Ok);
    // The coefficient is passed to the compensation board scaled by 1e-6: 2.5 goes out as 2.5e-06.
    // The humidity read goes to box 4097, the TCN to box 4098, each box holding its own board.
    EXPECT_EQ(box.TakeLog(), "A55292CompAirHumid_r 4097 0\nA55292CompTCN 4097 0 2.5e-06 1\n"
                             "A55292PcalSetTCN 4098 1 0\n");
}

// Each case gives the calls logged for one put and the LastError left behind. ANGLE_MODE also sets
// units 4. Both straightness modes share optics 4. Unknown mode 4 and direction 2 are refused
// without any box call. A negative direction sends the negative value to SetLambda.
TEST_F(Kestrelink, PutsReachTheBoardsAndBadValuesAreRefused) {
    Connected();
    box.Script("tcn 77");
    struct Case {
        DispId id;
        Variant value;
        ComResult result;
        const char* sent;
        const char* error;
    } cases[] = {
        {DISPID_UNITS, Variant(int32_t(ENGLISH)), ComResult::Ok, "A55292PcalSetUnits 4097 1 1\n", ""},
        {DISPID_UNITS, Variant(int32_t(METRIC)), ComResult::Ok, "A55292PcalSetUnits 4097 1 0\n", ""},
        {DISPID_MEASUREMENTMODE, Variant(int32_t(ANGLE_MODE)), ComResult::Ok,
         "A55292PcalSetOptics 4097 1 3\nA55292PcalSetUnits 4097 1 4\n", ""},
        {DISPID_MEASUREMENTMODE, Variant(int32_t(STR_LONG_MODE)), ComResult::Ok,
         "A55292PcalSetOptics 4097 1 4\n", ""},
        {DISPID_MEASUREMENTMODE, Variant(int32_t(STR_SHORT_MODE)), ComResult::Ok,
         "A55292PcalSetOptics 4097 1 4\n", ""},
        {DISPID_MEASUREMENTMODE, Variant(int32_t(4)), ComResult::Fail, "",
         "Error when setting the Measurement Mode"},
        {DISPID_MEASUREMENTMODE, Variant(int32_t(LINEAR_MODE)), ComResult::Ok,
         "A55292PcalSetOptics 4097 1 0\n", ""},
        {DISPID_DIRECTION, Variant(int32_t(NEGATIVE)), ComResult::Ok,
         "A55292PcalSetLambda 4097 1 -632.991372\n", ""},
        {DISPID_DIRECTION, Variant(int32_t(2)), ComResult::Fail, "", "Invalid Direction"},
        {DISPID_EXPCOEFF, Variant(11.5), ComResult::Ok,
         "A55292CompTCN 4097 0 1.15e-05 1\nA55292PcalSetTCN 4097 1 77\n",
         "Invalid Direction"}, // a coefficient taken leaves the last error as it was
    };
    // A successful put clears LastError, except the coefficient, whose put leaves the previous
    // "Invalid Direction" in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        EXPECT_EQ(Put(c.id, c.value), c.result);
        EXPECT_EQ(box.TakeLog(), c.sent);
        EXPECT_EQ(LastError(), c.error);
    }
    EXPECT_EQ(Number(DISPID_DIRECTION), NEGATIVE);
    EXPECT_EQ(Number(DISPID_EXPCOEFF), 11.5);
    EXPECT_EQ(Number(DISPID_MEASUREMENTMODE), LINEAR_MODE);

    // Failed puts keep the stored values: direction stays NEGATIVE.
    box.Script("A55292PcalSetLambda 1\nA55292CompTCN 1");
    EXPECT_EQ(Put(DISPID_DIRECTION, Variant(int32_t(POSITIVE))), ComResult::Fail);
    EXPECT_EQ(LastError(), "Error Setting the Lambda value");
    EXPECT_EQ(Number(DISPID_DIRECTION), NEGATIVE);
    EXPECT_EQ(Put(DISPID_EXPCOEFF, Variant(3.0)), ComResult::Fail);
    EXPECT_EQ(LastError(), "Error when setting the Laser Exp Coeff");
    // Here the compensation board takes the coefficient but the PCAL board refuses it, so the put
    // fails and the stored 11.5 stays.
    box.Script("A55292CompTCN 0\nA55292PcalSetTCN 1\nA55292PcalResetLaser 1\nA55292PcalSetOptics 1");
    EXPECT_EQ(Put(DISPID_EXPCOEFF, Variant(3.0)), ComResult::Fail);
    EXPECT_EQ(LastError(), "Error when Sending TCN to Pcal Board");
    EXPECT_EQ(Number(DISPID_EXPCOEFF), 11.5);
    EXPECT_EQ(Call(DISPID_RESET), ComResult::Fail);
    EXPECT_EQ(LastError(), "Error when Resetting the laser");
    EXPECT_EQ(Put(DISPID_MEASUREMENTMODE, Variant(int32_t(ANGLE_MODE))), ComResult::Fail);
    EXPECT_EQ(LastError(), "Error when setting the Measurement Mode");
}

// The position is scaled by the mode: 2.5 reads as 2.5 in LINEAR and STR_SHORT, 2.5e-06 in ANGLE
// and 25.0 in STR_LONG. A scripted intensity of 64.7 gives a BeamStrength of 64, truncated to
// int16.
TEST_F(Kestrelink, LaserValueIsScaledByTheModeAndALaserFaultIsReportedInLastError) {
    Connected();
    box.Script("position 2.5\nintensity 64.7");
    struct Case {
        eMEASUREMENTMODE mode;
        double value;
    } cases[] = {{LINEAR_MODE, 2.5}, {ANGLE_MODE, 2.5e-06}, {STR_LONG_MODE, 25.0}, {STR_SHORT_MODE, 2.5}};
    for (const Case& c : cases) {
        ASSERT_EQ(Put(DISPID_MEASUREMENTMODE, Variant(int32_t(c.mode))), ComResult::Ok);
        EXPECT_DOUBLE_EQ(Number(DISPID_LASERVALUE), c.value);
        EXPECT_EQ(LastError(), "");
    }
    Variant strength;
    EXPECT_EQ(Get(DISPID_BEAMSTRENGTH, strength), ComResult::Ok);
    EXPECT_EQ(strength, Variant(int16_t(64)));

    // For the scripted states 29 and 3, the LaserValue get still succeeds but returns no value;
    // the fault shows only in LastError.
    for (auto [result, text] : {std::pair{29, "Laser Cold"}, std::pair{3, "No laser signal"}}) {
        box.Script("A55292PcalGetCurState " + std::to_string(result));
        Variant value;
        EXPECT_EQ(Get(DISPID_LASERVALUE, value), ComResult::Ok);
        EXPECT_TRUE(value.IsEmpty());
        EXPECT_EQ(LastError(), text);
    }
}

TEST_F(Kestrelink, SensorsOfTheCompensationBoard) {
    Connected();
    box.Script("humidity 47.9\npressure 755.5\nairtemp 19.75\nmattemp1 21.5\nA55292CompMatTempC_r.2 4\n"
               "mattemp3 22.25");
    Variant humidity;
    ASSERT_EQ(Get(DISPID_HUMIDITY, humidity), ComResult::Ok);
    // The humidity is truncated to an int16: 47.9 reads as 47.
    EXPECT_EQ(humidity, Variant(int16_t(47)));
    EXPECT_EQ(Number(DISPID_AIRPRESSURE), 755.5);
    EXPECT_EQ(Number(DISPID_AIRTEMPERATURE), 19.75);
    EXPECT_EQ(Number(DISPID_MATERIALTEMPERATURE, {Variant(int16_t(1))}), 21.5);
    // Sensor 2 is scripted differently and reads 0.0 without failing.
    EXPECT_EQ(Number(DISPID_MATERIALTEMPERATURE, {Variant(int16_t(2))}), 0.0);
    EXPECT_EQ(Number(DISPID_MATERIALTEMPERATURE, {Variant(int16_t(3))}), 22.25);
    EXPECT_EQ(box.TakeLog(), "A55292CompAirHumid_r 4097 0\nA55292CompAirPresMM_r 4097 0\n"
                             "A55292CompAirTempC_r 4097 0\nA55292CompMatTempC_r 4097 0 1\n"
                             "A55292CompMatTempC_r 4097 0 2\nA55292CompMatTempC_r 4097 0 3\n");

    struct Case {
        const char* script;
        DispId id;
        int16_t sensor;
        const char* error;
    } cases[] = {
        {"#", DISPID_MATERIALTEMPERATURE, 0, "Invalid Sensor No"},
        {"#", DISPID_MATERIALTEMPERATURE, 4, "Invalid Sensor No"},
        {"A55292CompAirHumid_r 1", DISPID_HUMIDITY, 0, "Error when Getting Air Humidity"},
        {"A55292CompAirPresMM_r 1", DISPID_AIRPRESSURE, 0, "Error when Getting Air Pressure"},
        {"A55292CompAirTempC_r 1", DISPID_AIRTEMPERATURE, 0, "Error when Getting Air Temperature"},
        {"A55292CompMatTempC_r.1 4", DISPID_MATERIALTEMPERATURE, 1,
         "Error when Getting Material Temperature"},
        {"A55292CompMatTempC_r.3 2", DISPID_MATERIALTEMPERATURE, 3,
         "Error when Getting Material Temperature 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        box.Script(c.script);
        Variant value;
        std::vector<Variant> args;
        if (c.id == DISPID_MATERIALTEMPERATURE)
            args.push_back(Variant(c.sensor));
        EXPECT_EQ(Get(c.id, value, args), ComResult::Fail);
        EXPECT_EQ(LastError(), c.error);
    }
}

// Invoke is called on the object itself from a second thread; it returns WrongThread and makes no
// box call.
TEST_F(Kestrelink, CallFromAnotherThreadGetsTheWrongThreadError) {
    Connected();
    ComResult onOtherThread = ComResult::Ok;
    std::vector<Variant> none;
    std::thread([&] {
        onOtherThread = laser.Object()->Invoke(DISPID_RESET, InvokeKind::Method, none);
    }).join();
    EXPECT_EQ(onOtherThread, ComResult::WrongThread);
    EXPECT_EQ(box.TakeLog(), "");
}

TEST_F(Kestrelink, DisconnectClosesTheBoardAndTheNextConnectSearchesAgain) {
    Connected();
    // The scripted close failure leaves the object connected, so the second Disconnect tries the
    // close again and succeeds.
    box.Script("A55292PcalClose 1 0");
    EXPECT_EQ(Call(DISPID_DISCONNECT), ComResult::Fail);
    EXPECT_EQ(LastError(), "Error Disconnecting 10887 Board");
    ASSERT_EQ(Call(DISPID_DISCONNECT), ComResult::Ok);
    EXPECT_EQ(LastError(), "");
    EXPECT_EQ(box.TakeLog(), "A55292PcalClose 4097 1\nA55292PcalClose 4097 1\n");
    EXPECT_EQ(Call(DISPID_RESET), ComResult::Fail);
    EXPECT_EQ(LastError(), "Not Connected");
    // Once disconnected, Reset and Disconnect fail with no box call.
    EXPECT_EQ(Call(DISPID_DISCONNECT), ComResult::Fail);
    EXPECT_EQ(box.TakeLog(), "");

    // Reconnecting searches again and waits again, so two waits of 8000 are now recorded.
    ASSERT_EQ(Call(DISPID_CONNECT), ComResult::Ok);
    EXPECT_EQ(box.TakeLog().rfind("A55292Find 3\nA55292PcalOpen 4097 1\n", 0), 0u);
    EXPECT_EQ(clock.Sleeps(), (std::vector<unsigned>{8000, 8000}));
}

// A non-finite reading fails, as does a beam strength or humidity outside 0–100 %, and the value
// is left empty. A non-finite humidity, pressure or temperature gives that reading's getting error
// instead. Reset before each case drops the previous case's script.
TEST_F(Kestrelink, ReadingsThatCannotBeRightFailWithTheirReasonAndGiveNoValue) {
    Connected();
    box.Script("position 2.5\nintensity 64.7");
    ASSERT_DOUBLE_EQ(Number(DISPID_LASERVALUE), 2.5);
    struct Case {
        const char* script;
        DispId id;
        int16_t sensor;
        const char* error;
    } cases[] = {
        {"position nan", DISPID_LASERVALUE, 0, "The laser reading is not a number"},
        {"position -inf", DISPID_LASERVALUE, 0, "The laser reading is not a number"},
        {"intensity nan", DISPID_LASERVALUE, 0, "The beam strength is not between 0 and 100 %"},
        {"intensity 1e10", DISPID_LASERVALUE, 0, "The beam strength is not between 0 and 100 %"},
        {"intensity -1", DISPID_LASERVALUE, 0, "The beam strength is not between 0 and 100 %"},
        {"humidity 40000", DISPID_HUMIDITY, 0, "The Air Humidity is not between 0 and 100 %"},
        {"humidity -0.5", DISPID_HUMIDITY, 0, "The Air Humidity is not between 0 and 100 %"},
        {"humidity nan", DISPID_HUMIDITY, 0, "Error when Getting Air Humidity"},
        {"pressure inf", DISPID_AIRPRESSURE, 0, "Error when Getting Air Pressure"},
        {"airtemp nan", DISPID_AIRTEMPERATURE, 0, "Error when Getting Air Temperature"},
        {"mattemp1 nan", DISPID_MATERIALTEMPERATURE, 1, "Error when Getting Material Temperature"},
        {"mattemp3 -inf", DISPID_MATERIALTEMPERATURE, 3, "Error when Getting Material Temperature 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        box.Reset();
        box.Script(c.script);
        Variant value;
        std::vector<Variant> args;
        if (c.id == DISPID_MATERIALTEMPERATURE)
            args.push_back(Variant(c.sensor));
        EXPECT_EQ(Get(c.id, value, args), ComResult::Fail);
        EXPECT_TRUE(value.IsEmpty());
        EXPECT_EQ(LastError(), c.error);
    }
    // The beam strength stays that of the last good reading.
    Variant strength;
    // No failing read changed the beam strength: it still gives 64 from the first good reading.
    EXPECT_EQ(Get(DISPID_BEAMSTRENGTH, strength), ComResult::Ok);
    EXPECT_EQ(strength, Variant(int16_t(64)));
}
