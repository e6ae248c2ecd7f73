#include "tests/common/BuildTree.h"
#include "tests/standins/StandinTest.h"

using fw::ComResult;
using fw::DispatchDriver;
using fw::Variant;

namespace {

class BrenmoorVolcomp : public StandinTest {
protected:
    // Two points per line keep the expected map short: 18 lines of 2 values each, so each .cmp
    // array holds 6 * kN = 12 values.
    static constexpr int kN = 2;

    void SetUp() override {
        StandinTest::SetUp();
        Register(TKVOLCOMP_LIBRARY);
        Register(BRENMOORVOLCOMP_LIBRARY);
        WriteText(Path("map.cmp"), MakeCmp(130, kN));
        m_tk = Create("TKVolcomp.Volcomp");
        // A map that fails to read ends SetUp here, and gtest then skips the test body.
        ASSERT_EQ(ReadMap(m_tk, Path("map.cmp")), ComResult::Ok);
        m_brenmoor = Create("BrenmoorVolcomp.BrenmoorMap");
    }

    // ReadCompFile takes the path and two integers by reference; the integers go unchecked here,
    // while WriteCompFile in the upload test fills them with the type and the point count.
    static ComResult ReadMap(DispatchDriver& tk, std::string path) {
        int32_t a = 0, b = 0;
        return tk.Call("ReadCompFile", {Variant::Ref(path), Variant::Ref(a), Variant::Ref(b)});
    }

    // The controller's map of the test map: micrometres and microradians.
    static std::string ExpectedControllerMap(bool withAngles) {
        // The header repeats MakeCmp's default serial, the type and point count, and the first
        // three of its four start values.
        std::string t =
            "BRENMOOR MAP\nSERIAL SN-4711\nTYPE 130\nPOINTS 2\nSTART -150.0000 20.5000 -600.2500\n";
        const char* kinds[] = {"LIN", "HST", "VST", "ROL", "PIT", "YAW"};
        for (int line = 0; line < 18; ++line) {
            t += std::string(1, "XYZ"[line / 6]) + kinds[line % 6];
            for (int k = 0; k < kN; ++k) {
                // Kinds 3..5 (ROL, PIT, YAW) are angles, scaled to microradians by 1e6; the rest
                // go to micrometres by 1e3. Without angles, those lines carry zeros instead of the
                // map's values.
                const bool angle = line % 6 >= 3;
                t += fw::Format(" %.6f",
                                angle && !withAngles ? 0.0 : CmpValue(line, k, kN) * (angle ? 1e6 : 1e3));
            }
            t += "\n";
        }
        return t;
    }

    DispatchDriver m_tk;
    DispatchDriver m_brenmoor;
};

} // namespace

// Both conversions run on one BrenmoorMap, so the second must overwrite the file the first sent.
// The log check after the loop needs only one matching entry.
TEST_F(BrenmoorVolcomp, MapIsConvertedAndSentOverTheSetPort) {
    for (bool withAngles : {true, false}) {
        SCOPED_TRACE(withAngles);
        ASSERT_EQ(m_brenmoor.Put("CommPort", {Variant(int16_t(4))}), ComResult::Ok);
        ASSERT_EQ(
            m_brenmoor.Call("ConvertTnkToBrenmoor", {Variant(m_tk.Object()), Variant::Bool(withAngles)}),
            ComResult::Ok);
        // The download sends what the latest ConvertTnkToBrenmoor produced, to the COM4 folder set
        // just before.
        ASSERT_EQ(m_brenmoor.Call("DownLoadBrenmoorMap"), ComResult::Ok);
        EXPECT_FALSE(CheckError(m_brenmoor));
        EXPECT_EQ(ReadText(ControllerFile(4, "BRENMOOR.MAP")), ExpectedControllerMap(withAngles));
    }
    EXPECT_NE(ReadText(m_standins + "/controller.log")
                  .find("BrenmoorVolcomp.BrenmoorMap.DownLoadBrenmoorMap: COM4 sent BRENMOOR.MAP"),
              std::string::npos);
}

TEST_F(BrenmoorVolcomp, ControllerMapBecomesATkMapWithTheGivenIncrements) {
    // The controller's map is planted in the COM3 folder as if a download had left it there, and
    // is then pulled back.
    WriteText(ControllerFile(3, "BRENMOOR.MAP"), ExpectedControllerMap(true));
    ASSERT_EQ(m_brenmoor.Put("CommPort", {Variant(int16_t(3))}), ComResult::Ok);
    ASSERT_EQ(m_brenmoor.Call("UpLoadVolComp"), ComResult::Ok);
    // As the upload command does it: the TK map's Map becomes the converted map, then the file.
    DispatchDriver pitch = Point(24.576, 24.576, 24.576, 0.0);
    Variant converted;
    // The point's X, Y and Z become the increments written into the new .cmp; the result is a map
    // object, not yet a Volcomp.
    ASSERT_EQ(m_brenmoor.Call("ConvertBrenmoorToTnk", {Variant(pitch.Object())}, &converted), ComResult::Ok);
    fw::DispatchPtr map = ObjectOf(converted);
    DispatchDriver tk = Create("TKVolcomp.Volcomp");
    // The converted map is handed to a fresh Volcomp through its Map reference property, so that
    // WriteCompFile writes it.
    ASSERT_EQ(tk.PutRef("Map", {Variant::Ref(map)}), ComResult::Ok);
    int32_t a = 0, b = 0;
    ASSERT_EQ(tk.Call("WriteCompFile", {Variant(Path("up.cmp")), Variant::Ref(a), Variant::Ref(b)}),
              ComResult::Ok);
    ASSERT_FALSE(CheckError(tk));
    // WriteCompFile reports the type and point count it wrote, which must be the planted map's 130
    // and 2.
    EXPECT_EQ(a, 130);
    EXPECT_EQ(b, kN);

    DispatchDriver reread = Create("TKVolcomp.Volcomp");
    ASSERT_EQ(ReadMap(reread, Path("up.cmp")), ComResult::Ok);
    ASSERT_FALSE(CheckError(reread));
    Variant m;
    reread.Get("Map", m);
    DispatchDriver values(ObjectOf(m));
    for (int line : {0, 4, 8, 17})
        for (int k = 0; k < kN; ++k) {
            Variant v;
            double d = 0;
            ASSERT_EQ(values.Get("Value", v, {Variant(int16_t(line)), Variant(int32_t(k))}), ComResult::Ok);
            ASSERT_TRUE(v.ToDouble(d));
            // The controller keeps six decimals of micrometres and microradians.
            EXPECT_NEAR(d, CmpValue(line, k, kN), line % 6 < 3 ? 5.1e-10 : 5.1e-13) << line;
        }
    const std::string text = ReadText(Path("up.cmp"));
    // The three increments take the lines where MakeCmp writes 25.0, -30.0 and 12.5, and the
    // serial from the controller map comes after the zero line.
    EXPECT_NE(text.find("\r\n24.5760\r\n24.5760\r\n24.5760\r\n0.000000\r\nSN-4711\r\n"), std::string::npos)
        << text;
}

// Each member is first called in a state where it cannot succeed: nothing converted, an empty TK
// map, port 0, or a missing config file.
TEST_F(BrenmoorVolcomp, FailedCallsRaiseAnErrorWithItsDescription) {
    DispatchDriver empty = Create("TKVolcomp.Volcomp");
    struct Case {
        const char* member;
        std::vector<Variant> args;
        const char* description;
    } cases[] = {
        {"DownLoadBrenmoorMap", {}, "No Brenmoor map has been converted."},
        {"ConvertBrenmoorToTnk",
         {Variant(Point(1, 1, 1, 0).Object())},
         "No Brenmoor map has been read or converted."},
        {"ConvertTnkToBrenmoor",
         {Variant(empty.Object()), Variant::Bool(true)},
         "The TK map holds no values to convert."},
        {"UpLoadVolComp", {}, "There is no controller on port 0."},
        {"DownLoadConfigFile", {Variant(Path("none.cfg"))}, "could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // A failure comes back as an exception whose source is the BrenmoorMap, and it also sets
        // the component's Error flag.
        EXPECT_EQ(m_brenmoor.Call(c.member, c.args), ComResult::Exception);
        EXPECT_NE(m_brenmoor.LastError().description.find(c.description), std::string::npos)
            << m_brenmoor.LastError().description;
        EXPECT_EQ(m_brenmoor.LastError().source, "BrenmoorVolcomp.BrenmoorMap");
        EXPECT_TRUE(CheckError(m_brenmoor));
    }
    ASSERT_EQ(m_brenmoor.Put("CommPort", {Variant(int16_t(1))}), ComResult::Ok);
    // A port and a converted map make the download possible, so the scripted failure below is the
    // only reason it can fail. This successful call also clears the Error flag.
    ASSERT_EQ(m_brenmoor.Call("ConvertTnkToBrenmoor", {Variant(m_tk.Object()), Variant::Bool(true)}),
              ComResult::Ok);
    EXPECT_FALSE(CheckError(m_brenmoor));

    ScriptFailures("BrenmoorVolcomp.BrenmoorMap.DownLoadBrenmoorMap");
    EXPECT_EQ(m_brenmoor.Call("DownLoadBrenmoorMap"), ComResult::Exception);
    EXPECT_EQ(m_brenmoor.LastErrorText(),
              "Scripted failure of BrenmoorVolcomp.BrenmoorMap.DownLoadBrenmoorMap");
    // The scripted failure leaves no map file behind in the COM1 folder.
    EXPECT_EQ(ReadText(ControllerFile(1, "BRENMOOR.MAP")), "<missing>");
}

TEST_F(BrenmoorVolcomp, ConfigFileTravelsBothWays) {
    // The log below must hold exactly two entries. Its byte counts are file sizes: 7 + 13 = 20 for
    // this text, and 7 for "AXES=4" with its newline.
    WriteText(Path("machine.cfg"), "AXES=3\nPITCH=24.576\n");
    ASSERT_EQ(m_brenmoor.Put("CommPort", {Variant(int16_t(2))}), ComResult::Ok);
    std::string path = Path("machine.cfg");
    // The config members take the path by reference, and the log names that path.
    ASSERT_EQ(m_brenmoor.Call("DownLoadConfigFile", {Variant::Ref(path)}), ComResult::Ok);
    EXPECT_EQ(ReadText(ControllerFile(2, "BRENMOOR.CFG")), "AXES=3\nPITCH=24.576\n");
    // Overwriting the controller's copy shows that the upload reads the controller side, not the
    // local file.
    WriteText(ControllerFile(2, "BRENMOOR.CFG"), "AXES=4\n");
    std::string back = Path("back.cfg");
    ASSERT_EQ(m_brenmoor.Call("UpLoadConfigFile", {Variant::Ref(back)}), ComResult::Ok);
    EXPECT_EQ(ReadText(back), "AXES=4\n");
    EXPECT_EQ(ReadText(m_standins + "/controller.log"), "BrenmoorVolcomp.BrenmoorMap.DownLoadConfigFile " +
                                                            path + ": COM2 sent BRENMOOR.CFG, 20 bytes\n" +
                                                            "BrenmoorVolcomp.BrenmoorMap.UpLoadConfigFile " +
                                                            back + ": COM2 received BRENMOOR.CFG, 7 bytes\n");
}

TEST_F(BrenmoorVolcomp, ThermalTablesTakeValuesBySensorAndTravelTogether) {
    DispatchDriver tables[3] = {Create("BrenmoorVolcomp.TempValues"), Create("BrenmoorVolcomp.TempValues"),
                                Create("BrenmoorVolcomp.TempValues")};
    // Sensors run 1..32 and kinds 0..5. Kind 0 is set to 20.0 everywhere and the others to 19 +
    // axis + sensor / 100, so table 1, kind 4, sensor 32 holds 20.32.
    for (int axis = 0; axis < 3; ++axis)
        for (int16_t kind = 0; kind < 6; ++kind)
            for (int16_t sensor = 1; sensor <= 32; ++sensor)
                ASSERT_EQ(
                    tables[axis].Call("SetValue", {Variant(kind), Variant(sensor),
                                                   Variant(kind == 0 ? 20.0 : 19.0 + axis + sensor / 100.0)}),
                    ComResult::Ok);
    Variant v;
    ASSERT_EQ(tables[1].Get("Value", v, {Variant(int16_t(4)), Variant(int16_t(32))}), ComResult::Ok);
    EXPECT_EQ(v, Variant(20.32));
    // Kind 6 and sensors 0 and 33 lie just outside those ranges; each is refused with a message
    // naming both numbers.
    for (auto [kind, sensor] : {std::pair<int16_t, int16_t>{6, 1}, {0, 0}, {0, 33}}) {
        EXPECT_EQ(tables[0].Call("SetValue", {Variant(kind), Variant(sensor), Variant(1.0)}),
                  ComResult::Exception);
        EXPECT_EQ(tables[0].LastErrorText(),
                  fw::Format("There is no value for error kind %d and sensor %d.", kind, sensor));
    }

    ASSERT_EQ(m_brenmoor.Put("CommPort", {Variant(int16_t(5))}), ComResult::Ok);
    ASSERT_EQ(m_brenmoor.Call("DownLoadTempValues", {Variant(tables[0].Object()), Variant(tables[1].Object()),
                                                     Variant(tables[2].Object())}),
              ComResult::Ok);
    const std::string sent = ReadText(ControllerFile(5, "TEMPCOMP.DAT"));
    // Z kind 0 is table 2's constant 20.0. Y kind 5 is 19 + 1 + sensor / 100, which gives the same
    // text to four decimals.
    std::string zLinear = "Z 0", yYaw = "Y 5";
    for (int sensor = 1; sensor <= 32; ++sensor) {
        zLinear += " 20.0000";
        yYaw += fw::Format(" %.4f", 20.0 + sensor / 100.0);
    }
    EXPECT_EQ(sent.substr(0, 22), "BRENMOOR TEMPERATURES\n");
    // The 19 newlines are the header's plus one line for each of 3 axes times 6 kinds.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '\n'), 19);
    EXPECT_NE(sent.find("\n" + zLinear + "\n"), std::string::npos);
    EXPECT_NE(sent.find("\n" + yYaw + "\n"), std::string::npos);
    // A table of another kind is refused.
    EXPECT_EQ(m_brenmoor.Call("DownLoadTempValues", {Variant(tables[0].Object()), Variant(m_tk.Object()),
                                                     Variant(tables[2].Object())}),
              ComResult::Exception);
}
