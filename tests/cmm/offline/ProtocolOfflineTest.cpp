/*
 * Checks the offline protocol as a simulated machine: moves take effect at once on x, y and z, the
 * limits are fixed values that can be read but not set, only status queries enter the
 * communication log, and most other queries give fixed answers or report themselves not supported.
 */
#include "cmm/offline/ProtocolOffline.h"

#include <gtest/gtest.h>

TEST(ProtocolOffline, MovesFollowAtOnce) {
    CProtocolOffline cmm;
    // MoveTo returns CMM_READY at once. The position read back holds x, y and z as given, but w
    // stays 0.
    EXPECT_EQ(cmm.MoveTo(10.0f, 20.0f, 30.0f, 5.0f, 0), CMM_READY);
    tagCMMAXES pos;
    EXPECT_EQ(cmm.GetPosition(pos), CMM_READY);
    EXPECT_EQ((std::array<float, 4>{pos.x, pos.y, pos.z, pos.w}), (std::array<float, 4>{10, 20, 30, 0}))
        << "W is not simulated";
    EXPECT_EQ(cmm.MoveBy(1.0f, 1.0f, 1.0f, 1.0f, 0), CMM_READY);
    EXPECT_EQ(cmm.GetPosition(pos), CMM_READY);
    // MoveBy adds to the last position: 10+1, 20+1 and 30+1 give 11, 21 and 31.
    EXPECT_EQ((std::array<float, 3>{pos.x, pos.y, pos.z}), (std::array<float, 3>{11, 21, 31}));
}

TEST(ProtocolOffline, LimitsOfTheSimulatedMachine) {
    CProtocolOffline cmm;
    tagCMMLIMITS limits;
    // wPlus is preset to 99, so the later check for 0 shows that GetLimits overwrites the field
    // instead of leaving it.
    limits.wPlus = 99.0f;
    EXPECT_EQ(cmm.GetLimits(limits, LIMITS_SOFTWARE), CMM_READY);
    EXPECT_EQ(limits.xPlus, 150.0f);
    EXPECT_EQ(limits.xMinus, -250.0f);
    EXPECT_EQ(limits.yPlus, 200.0f);
    EXPECT_EQ(limits.yMinus, -200.0f);
    EXPECT_EQ(limits.zPlus, 50.0f);
    EXPECT_EQ(limits.zMinus, -250.0f);
    EXPECT_EQ(limits.wPlus, 0.0f);
    // The same limits that were just read are refused when written back.
    EXPECT_EQ(cmm.SetLimits(limits, LIMITS_SOFTWARE), CMM_COMMAND_NOT_SUPPORTED);
}

TEST(ProtocolOffline, ConnectionAndStatusLog) {
    CProtocolOffline cmm;
    EXPECT_EQ(cmm.GetSystemStatus(), "Offline");
    // Connect answers CMM_ONLINE for any port here, and afterwards the status changes from
    // "Offline" to "Ready".
    EXPECT_EQ(cmm.Connect(4), CMM_ONLINE);
    EXPECT_EQ(cmm.IsConnected(), 1u) << "the port number is not used";
    EXPECT_EQ(cmm.GetSystemStatus(), "Ready");
    EXPECT_EQ(cmm.GetSystemStatus(), "Ready");
    // Only the status queries are logged, as received lines.
    EXPECT_EQ(cmm.GetListCommLog().Lines(),
              (std::vector<std::string>{">> Status", ">> Status", ">> Status"}));
    // The move comes after three status queries, one of them made before Connect. It adds nothing,
    // so the log count stays 3.
    cmm.MoveTo(1.0f, 2.0f, 3.0f, 0.0f, 0);
    EXPECT_EQ(cmm.GetListCommLog().Count(), 3u);
    EXPECT_EQ(cmm.Disconnect(), CMM_OFFLINE);
    EXPECT_EQ(cmm.IsConnected(), 0u);
}

TEST(ProtocolOffline, FixedAnswers) {
    CProtocolOffline cmm;
    EXPECT_EQ(cmm.ThreadSafe(), 1);
    EXPECT_EQ(cmm.IsManual(), 1);
    EXPECT_EQ(cmm.GetCmmDriverVersion(), "1.0.0");
    EXPECT_EQ(cmm.GetCmmDriverReleaseDate(), "8/22/2001");
    EXPECT_EQ(cmm.GetFirmwareVersion(), "Info not available");
    EXPECT_EQ(cmm.SetCmmSerialNo("X"), CMM_COMMAND_NOT_SUPPORTED);
    std::string value = "keep";
    EXPECT_EQ(cmm.GetParameter("P", value), CMM_COMMAND_NOT_SUPPORTED);

    tagMOVEPARAM move;
    // GetMoveParam reports itself not supported, yet still fills in 100 for x and z.
    EXPECT_EQ(cmm.GetMoveParam(move), CMM_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(move.x, 100.0f);
    EXPECT_EQ(move.z, 100.0f);
    float v[6] = {};
    EXPECT_EQ(cmm.GetMaxVel(v[0], v[1], v[2], v[3], v[4], v[5]), CMM_READY);
    EXPECT_EQ(v[5], 100.0f);

    std::array<double, 32> temps{};
    EXPECT_EQ(cmm.GetAllTemps(temps), CMM_READY);
    EXPECT_EQ(temps[31], 20.0);
    int enabled = 0;
    EXPECT_EQ(cmm.GetTempCompEnabled(enabled), CMM_READY);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(cmm.SetVolComp(1), CMM_READY);
    EXPECT_EQ(cmm.GetVolComp(enabled), CMM_READY);
    EXPECT_EQ(enabled, 1);
    enHWStatusHomed homed = HOMED_UNKNOWN;
    EXPECT_EQ(cmm.GetHomedStatus(homed), CMM_READY);
    EXPECT_EQ(homed, HOMED);

    tagPROBEPIN pin;
    pin.x = 3.0f;
    pin.values[9] = 1.0f;
    pin.name = "T1";
    // The pin fields are set to non-zero values first, so the zeros and the empty name afterwards
    // show that GetProbePin clears every field it fills.
    EXPECT_EQ(cmm.GetProbePin(pin), CMM_READY);
    EXPECT_EQ(pin.x, 0.0f);
    EXPECT_EQ(pin.values[9], 0.0f);
    EXPECT_EQ(pin.name, "");
}
