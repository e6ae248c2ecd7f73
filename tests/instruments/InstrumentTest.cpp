/*
 * Tests the parsing of hardware interface strings, the state of a new instrument driver, its
 * calibration date text, its error cause text, and the minimum interval between laser captures.
 * Time comes from a fake clock installed in the context, so dates and sleeps are fixed and checked
 * without waiting.
 */
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "tests/instruments/TestDevices.h"

#include <gtest/gtest.h>

#include <ctime>

using testdev::ScriptedLaser1D;

namespace {

// Noon is used so that a clock change on that day cannot move the date, and tm_isdst -1 lets
// mktime decide whether daylight saving applies.
std::chrono::system_clock::time_point LocalDate(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

} // namespace

TEST(HWInterfaceString, SerialDriverRules) {
    struct Case {
        std::string hw;
        int result;
        std::string kind;
        std::string port;
    };
    // Each case checks both the result code and what is written out: the kind is filled whenever a
    // kind can be read, and the port only on success, as COM followed by the number.
    const Case cases[] = {
        {"", instr::kErrHWEmpty, "", ""},
        {"RS232", instr::kErrHWInterface, "RS232", ""},
        {"USB:COM=3", instr::kErrHWInterface, "USB", ""},
        {"RS232:BAUD=1", instr::kErrHWField, "RS232", ""},
        {"RS232:COM=0", instr::kErrHWPort, "RS232", ""},
        {"RS232:COM=-2", instr::kErrHWPort, "RS232", ""},
        {"RS232:COM=", instr::kErrHWPort, "RS232", ""},
        {"RS232:COM=3", instr::kSuccess, "RS232", "COM3"},
        {"RS232:COM=12", instr::kSuccess, "RS232", "COM12"},
    };
    for (const Case& c : cases) {
        std::string kind, port;
        EXPECT_EQ(CHWInterfaceString::ParseSerial(c.hw, kind, port), c.result) << c.hw;
        EXPECT_EQ(kind, c.kind) << c.hw;
        EXPECT_EQ(port, c.port) << c.hw;
    }

    // Drivers that refuse another kind only when they connect.
    std::string kind, port = "COM9";
    // With the last argument true, a kind other than RS232 is accepted, and the port is cleared
    // even though it held COM9 before.
    EXPECT_EQ(CHWInterfaceString::ParseSerial("USB:X=1", kind, port, true), instr::kSuccess);
    EXPECT_EQ(kind, "USB");
    EXPECT_EQ(port, "");
}

TEST(HWInterfaceString, PortlessDriversAcceptOnlyTheirOwnString) {
    const std::pair<std::string, int> cases[] = {
        {"USB", instr::kSuccess},
        {"", instr::kErrHWEmpty},
        {"USB:COM=1", instr::kErrHWInterface},
        {"usb", instr::kErrHWInterface},
        {"PCM", instr::kErrHWInterface},
    };
    for (const auto& [hw, result] : cases) {
        std::string kind;
        // The string must equal the driver's own text exactly; a port field, a different case or
        // another kind is refused.
        EXPECT_EQ(CHWInterfaceString::ParseOwn(hw, "USB", kind), result) << hw;
    }
}

TEST(HWInterfaceString, FieldsRunToTheEndOrTheNextColon) {
    const std::string hw = "RS232:COM=3:BPS=115200:PARITY=N";
    std::string value;
    // With true the value stops at the next colon; without it the value runs to the end of the
    // string, taking the following fields with it.
    EXPECT_TRUE(CHWInterfaceString::FindField(hw, "BPS", value, true));
    EXPECT_EQ(value, "115200");
    EXPECT_TRUE(CHWInterfaceString::FindField(hw, "BPS", value));
    EXPECT_EQ(value, "115200:PARITY=N");
    EXPECT_FALSE(CHWInterfaceString::FindField(hw, "DATABIT", value));
}

TEST(Instrument, FailingSetHWInterfaceKeepsThePreviousString) {
    ScriptedLaser1D laser;
    EXPECT_EQ(laser.SetHWInterface("RS232:COM=3"), instr::kSuccess);
    EXPECT_EQ(laser.HWInterface(), "RS232:COM=3");
    EXPECT_EQ(laser.portName, "COM3");
    for (const char* bad : {"", "RS232", "RS232:BAUD=1", "RS232:COM=0"}) {
        // Each bad string is refused and leaves the last good string in place.
        EXPECT_NE(laser.SetHWInterface(bad), instr::kSuccess) << bad;
        EXPECT_EQ(laser.HWInterface(), "RS232:COM=3") << bad;
    }
}

TEST(Instrument, NewDriverStateAndCalibrationDateText) {
    fw::FakeClock clock(LocalDate(2005, 3, 16));
    fw::AppContext ctx;
    ctx.clock = &clock;
    fw::ScopedContext scope(ctx);

    ScriptedLaser1D laser;
    EXPECT_FALSE(laser.IsConnected());
    EXPECT_FALSE(laser.IsInitialized());
    for (const std::string& text : {laser.GetInstrumentName(), laser.GetSystemInfo(), laser.GetSystemStatus(),
                                    laser.GetDriverInfo(), laser.GetSerialNumber()})
        EXPECT_EQ(text, "Not Available");

    std::string text;
    // A new driver's calibration date is the clock's current date, and its text is month/day/year
    // with zero padding.
    EXPECT_EQ(laser.GetCalDate(text), LocalDate(2005, 3, 16));
    EXPECT_EQ(text, "03/16/2005");
    laser.SetCalDate(LocalDate(1999, 12, 31));
    text = "old";
    laser.GetCalDate(text);
    // After the date is set to 1999-12-31, GetCalDate writes an empty text, replacing "old".
    EXPECT_EQ(text, "");
}

TEST(Instrument, ErrorCauseFromAResultCode) {
    ScriptedLaser1D laser;
    laser.UpdateErrorCause(instr::kErrHWPort);
    EXPECT_EQ(laser.GetErrorCause(),
              "The port number of the hardware interface string is missing or not above 0.");
    laser.ClearErrorCause();
    EXPECT_EQ(laser.GetErrorCause(), "");
    EXPECT_EQ(instr::ResultText(instr::kSuccess), "");
}

TEST(Laser, CapturesKeepTheMinimumIntervalOnTheProgramClock) {
    fw::FakeClock clock;
    fw::AppContext ctx;
    ctx.clock = &clock;
    fw::ScopedContext scope(ctx);

    ScriptedLaser1D laser;
    clock.Advance(30);
    // 30 ms have passed since construction, so the wait sleeps the remaining 70; the next call
    // comes right after a capture and sleeps the full 100; after 150 ms no sleep is needed.
    laser.WaitBeforeCapture(100); // 30 ms since construction
    laser.WaitBeforeCapture(100);
    clock.Advance(150);
    laser.WaitBeforeCapture(100);
    EXPECT_EQ(clock.Sleeps(), (std::vector<unsigned>{70, 100}));
}
