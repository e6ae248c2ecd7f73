/*
 * Checks the base controller class's shared behaviour through a subclass that scripts the status
 * and records calls. The subclass overrides only the four-value MoveTo and GetPosition, the status
 * read and the system status. The tests check that the status becomes the expected text and that
 * the fixed system info comes out. They also check that the structure forms of MoveTo and
 * GetPosition reach the overrides with the right values.
 */
#include "cmm/offline/ProtocolOffline.h"

#include <gtest/gtest.h>

namespace {

// Records what the base class forwards and answers GetStatus from a script.
class RecordingCmm : public CProtocolOffline {
public:
    using CProtocolOffline::GetPosition;
    using CProtocolOffline::MoveTo;
    // Stores the queue number as a fifth float, so one array holds a whole call. Answering busy
    // lets the test see that the structure forms pass the answer back unchanged.
    enCMMStatus MoveTo(float x, float y, float z, float w, int queue) override {
        moves.push_back({x, y, z, w, float(queue)});
        return CMM_BUSY;
    }
    enCMMStatus GetPosition(tagCMMPOS& pos) override {
        pos.x = 1.5f;
        pos.y = 2.5f;
        pos.z = 3.5f;
        pos.w = 4.5f;
        // A value beyond W is written too. The test below still expects the axes form's a5 to keep
        // its own value.
        pos.spare[0] = 9.0f;
        return positionResult;
    }
    enCMMStatus GetStatus(int) override { return status; }
    // Calls the base version, so the test checks the base mapping of status answers to text.
    std::string GetSystemStatus() override { return CCMMCtrl::GetSystemStatus(); }

    std::vector<std::array<float, 5>> moves;
    enCMMStatus status = CMM_READY;
    enCMMStatus positionResult = CMM_READY;
};

} // namespace

TEST(CMMCtrl, SystemStatusNamesTheStatus) {
    RecordingCmm cmm;
    // Before Connect the text is "Offline" even though the scripted status is CMM_READY.
    EXPECT_EQ(cmm.GetSystemStatus(), "Offline");
    cmm.Connect(3);
    const char* const texts[] = {
        "Ready",      "Busy",         "Error",  "Warning", "Unknown Command", "Canceled Command",
        "COMM Error", "COMM Warning", "Online", "Offline"};
    // Indexes texts by the status value itself, so the table's order has to follow the enum's
    // order.
    for (int s = CMM_READY; s <= CMM_OFFLINE; ++s) {
        cmm.status = enCMMStatus(s);
        EXPECT_EQ(cmm.GetSystemStatus(), texts[s]);
    }
}

TEST(CMMCtrl, SystemInfoFromTheDriverTexts) {
    RecordingCmm cmm;
    EXPECT_EQ(cmm.GetSystemInfo(),
              "CMM Type:\tOffline\nSerial Number:\t12345678\nManufacturer:\tTalbot & Kerr, Inc.");
}

TEST(CMMCtrl, StructureFormsForwardToTheFourValueForms) {
    RecordingCmm cmm;
    tagCMMAXES axes;
    axes.x = 1;
    axes.y = 2;
    axes.z = 3;
    axes.w = 4;
    axes.a5 = 5;
    tagCMMPOS pos;
    pos.x = 6;
    pos.y = 7;
    pos.z = 8;
    pos.w = 9;
    pos.extra[0] = 10;
    // axes.a5 and pos.extra[0] are set, yet the fifth recorded slot expects 0 and 1. That slot is
    // the queue argument, so neither extra value reaches the four-value form.
    EXPECT_EQ(cmm.MoveTo(axes, 0), CMM_BUSY);
    EXPECT_EQ(cmm.MoveTo(pos, 1), CMM_BUSY);
    ASSERT_EQ(cmm.moves.size(), 2u);
    EXPECT_EQ(cmm.moves[0], (std::array<float, 5>{1, 2, 3, 4, 0}));
    EXPECT_EQ(cmm.moves[1], (std::array<float, 5>{6, 7, 8, 9, 1}));

    tagCMMAXES read;
    read.a5 = 7.0f;
    // A non-ready answer is still passed back, and the position is still copied.
    cmm.positionResult = CMM_COMM_WARNING;
    EXPECT_EQ(cmm.GetPosition(read), CMM_COMM_WARNING);
    EXPECT_EQ(read.x, 1.5f);
    EXPECT_EQ(read.w, 4.5f);
    EXPECT_EQ(read.a5, 7.0f) << "only X, Y, Z, W are filled";
}
