/*
 * Checks the ML10 laser driver against the PC10 card simulator when no working card is opened.
 * Connect is refused without opening a device, without writing to the card's log and without
 * prompting. Fixed texts describe the driver and instrument. Before initialization, every
 * operation tried returns not initialized without touching the card.
 */
#include "instruments/renishaw/LaserRenML10.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ScriptedPrompt.h"
#include "instruments/ResultCodes.h"
#include "standins/pc10card/PC10CardSimulator.h"

#include <gtest/gtest.h>

namespace {

struct RenML10 : ::testing::Test {
    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.clock = &clock;
        c.prompt = &prompt;
        return c;
    }()};
    PC10CardSimulator card;
};

TEST_F(RenML10, ConnectRefusesWithoutOpeningTheCard) {
    CLaserRenML10 laser(&card);
    // Connect fails but leaves the error cause empty. Disconnect of a laser that never connected
    // still succeeds.
    EXPECT_EQ(laser.Connect(), instr::kErrConnect);
    EXPECT_EQ(laser.GetErrorCause(), "");
    EXPECT_FALSE(laser.IsConnected());
    EXPECT_EQ(card.OpenDevices(), 0);
    EXPECT_TRUE(card.Log().empty());
    EXPECT_EQ(laser.Initialize(), instr::kErrNotConnected);
    EXPECT_EQ(laser.Disconnect(), instr::kSuccess);
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_F(RenML10, PropertiesShowTheCardLibrarysTexts) {
    // Built without a card, the driver still gives its fixed texts. Only BUS_ISA is accepted as an
    // interface, and the empty string and USB get different codes.
    CLaserRenML10 laser;
    EXPECT_EQ(laser.GetSystemInfo(),
              "Description:\tML10 LASER\nSensor Type:\t1-D LASER\nManufacturer:\tRenishaw\n"
              "ML10 Version:\tNo Data Available (PC10)\nEC10 Version:\tNo Data Available "
              "(PC10)\nPC10 Version:\tNo Data Available (PC10)");
    EXPECT_EQ(laser.GetDriverInfo(), "Driver Object:\tTallyport\nDriver Revision:\t1.0.0.1\nDriver "
                                     "Platform:\tWindows NT 4.0 (SP6)\nDriver Release:\t12/03/2003");
    EXPECT_EQ(laser.GetInstrumentName(), "ML10 LASER");
    EXPECT_EQ(laser.GetSerialNumber(), "0");
    EXPECT_EQ(laser.GetSystemStatus(), "Renishaw LASER not alive.");
    EXPECT_EQ(laser.MaxNoWaits(), 50);
    EXPECT_EQ(laser.ElapseTimerIdle(), 2000);
    EXPECT_EQ(laser.ThreadSafe(), 1);

    std::string kind;
    EXPECT_EQ(laser.ParseHWInterfaceString("BUS_ISA", kind), instr::kSuccess);
    EXPECT_EQ(laser.ParseHWInterfaceString("", kind), instr::kErrHWEmpty);
    EXPECT_EQ(laser.ParseHWInterfaceString("USB", kind), instr::kErrHWInterface);
}

TEST_F(RenML10, OperationsNeedTheDevice) {
    CLaserRenML10 laser(&card);
    // This Connect is refused as in the first test, so every call below meets an uninitialized
    // driver and the card's log stays empty.
    laser.Connect();
    double value = 0;
    enMeasMode mode;
    EXPECT_EQ(laser.Capture(CAPTURE_ALL), instr::kErrNotInitialized);
    EXPECT_EQ(laser.SetPresetIFM(1.0), instr::kErrNotInitialized);
    EXPECT_EQ(laser.GetValueIFM(value), instr::kErrNotInitialized);
    EXPECT_EQ(laser.SetMeasurementMode(MEAS_MODE_LINEAR), instr::kErrNotInitialized);
    EXPECT_EQ(laser.GetMeasurementMode(mode), instr::kErrNotInitialized);
    EXPECT_EQ(laser.Reset(RESET_FULL), instr::kErrNotInitialized);
    EXPECT_TRUE(card.Log().empty());
}

} // namespace
