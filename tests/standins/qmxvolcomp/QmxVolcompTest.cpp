#include "tests/common/BuildTree.h"
#include "tests/standins/StandinTest.h"

using fw::ComResult;
using fw::DispatchDriver;
using fw::Variant;

namespace {

// The QMX conversion as the ".dat" export drives it: a TK map read from a ".cmp" file, the machine
// limits as two points put by reference, the conversion, the file.
class QmxVolcomp : public StandinTest {
protected:
    // Increments per axis in the loaded map; CmpValue needs this same count to give back the
    // values the file held.
    static constexpr int kN = 4;

    void SetUp() override {
        StandinTest::SetUp();
        Register(TKVOLCOMP_LIBRARY);
        Register(QMXVOLCOMP_LIBRARY);
        // The map must be on disk before ReadCompFile reads it, and m_tk must hold it before any
        // test converts, since Convert hands m_tk's object to the QMX component.
        WriteText(Path("Temp.cmp"), MakeCmp(129, kN));
        m_tk = Create("TKVolcomp.Volcomp");
        std::string path = Path("Temp.cmp");
        int32_t a = 0, b = 0;
        // ReadCompFile takes the path and two values by reference, as the export passes them; a
        // and b are not checked here.
        ASSERT_EQ(m_tk.Call("ReadCompFile", {Variant::Ref(path), Variant::Ref(a), Variant::Ref(b)}),
                  ComResult::Ok);
        ASSERT_FALSE(CheckError(m_tk));
        m_qmx = Create("QMXVolcomp.Volcomp");
    }

    // Each limit point is passed by reference through PutRef, as the export does; the fourth
    // coordinate is 0 in every limit used here.
    void PutLimits(DispatchDriver& qmx, const double plus[4], const double minus[4]) {
        fw::DispatchPtr p = Point(plus[0], plus[1], plus[2], plus[3]).Object();
        fw::DispatchPtr m = Point(minus[0], minus[1], minus[2], minus[3]).Object();
        ASSERT_EQ(qmx.PutRef("TnkLimitsPlus", {Variant::Ref(p)}), ComResult::Ok);
        ASSERT_EQ(qmx.PutRef("TnkLimitsMinus", {Variant::Ref(m)}), ComResult::Ok);
    }

    // The TK object itself is the argument, so the conversion works on whatever map m_tk holds at
    // the time of the call.
    ComResult Convert(DispatchDriver& qmx) { return qmx.Call("ConvertTnkToQmx", {Variant(m_tk.Object())}); }

    DispatchDriver m_tk;
    DispatchDriver m_qmx;
};

// Plus is the upper limit on each axis: X runs from -200 to -80, Y from -50 to 30, and Z from -590
// to -560.
const double kPlus[4] = {-80.0, 30.0, -560.0, 0.0};
const double kMinus[4] = {-200.0, -50.0, -590.0, 0.0};

} // namespace

TEST_F(QmxVolcomp, ConvertsThePositionsInsideTheLimitsAndWritesTheQmxLayout) {
    PutLimits(m_qmx, kPlus, kMinus);
    ASSERT_EQ(Convert(m_qmx), ComResult::Ok);
    ASSERT_FALSE(CheckError(m_qmx));
    ASSERT_EQ(m_qmx.Call("WriteCompFile", {Variant(Path("map.dat"))}), ComResult::Ok);
    EXPECT_FALSE(CheckError(m_qmx));

    // X -150 -125 -100 (-75 is beyond -80); Y 20.5 -9.5 -39.5 (-69.5 below -50); Z from -587.75.
    const int first[3] = {0, 0, 1};
    // Z starts at position 1, since position 0 lies one increment earlier at -587.75 - 12.5 =
    // -600.25, below the -590 minus limit.
    const double start[3] = {-150.0, 20.5, -587.75};
    const double increment[3] = {25.0, -30.0, 12.5};
    // The header carries the loaded map's serial and type and the limits as they were put, at four
    // decimals; every line ends in CRLF.
    std::string expected = "QMXCOMP 1\r\nSERIAL SN-4711\r\nTYPE 129\r\n"
                           "LIMITS+ -80.0000 30.0000 -560.0000 0.0000\r\n"
                           "LIMITS- -200.0000 -50.0000 -590.0000 0.0000\r\n";
    for (int a = 0; a < 3; ++a) {
        // Each axis block opens with its letter, the kept count 3, and its first kept position and
        // increment at four decimals.
        expected += fw::Format("AXIS %c 3 %.4f %.4f\r\n", "XYZ"[a], start[a], increment[a]);
        for (int k = first[a]; k < first[a] + 3; ++k) {
            for (int t = 0; t < 6; ++t)
                expected += fw::Format(t ? ",%.12f" : "%.12f", CmpValue(6 * a + t, k, kN));
            expected += "\r\n";
        }
    }
    expected += "END\r\n";
    EXPECT_EQ(ReadText(Path("map.dat")), expected);
}

TEST_F(QmxVolcomp, ConversionThatCannotBeMadeFailsThroughTheErrorObject) {
    const double flat[4] = {-100.0, 30.0, -560.0, 0.0};
    const double far[4] = {1000.0, 1000.0, 1000.0, 0.0};
    const double farther[4] = {2000.0, 2000.0, 2000.0, 0.0};
    struct Case {
        const char* what;
        const double* plus;
        const double* minus;
        const char* reason;
    } cases[] = {
        {"no limits", nullptr, nullptr, "limits have not been given"},
        {"no travel", flat, flat, "X axis hold no travel"},
        {"map outside the limits", farther, far, "does not reach into the machine limits of the X axis"},
    };
    // A fresh QMX object per case keeps one case's limits or failed state from reaching the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DispatchDriver qmx = Create("QMXVolcomp.Volcomp");
        // The no-limits case skips PutLimits, so the conversion starts with neither point set.
        if (c.plus)
            PutLimits(qmx, c.plus, c.minus);
        // A refused conversion still returns Ok; its reason can be found only in the error
        // object's text.
        ASSERT_EQ(Convert(qmx), ComResult::Ok);
        std::string text;
        EXPECT_TRUE(CheckError(qmx, &text));
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        // Nothing was converted, so there is nothing to write.
        ASSERT_EQ(qmx.Call("WriteCompFile", {Variant(Path("none.dat"))}), ComResult::Ok);
        EXPECT_TRUE(CheckError(qmx, &text));
        EXPECT_EQ(text, "No QMX map has been converted or read.");
    }
    // All three cases asked for none.dat, and none of them may have created it.
    EXPECT_EQ(ReadText(Path("none.dat")), "<missing>");
}

TEST_F(QmxVolcomp, ControllerMapIsReadBackFromThePort) {
    PutLimits(m_qmx, kPlus, kMinus);
    ASSERT_EQ(Convert(m_qmx), ComResult::Ok);
    ASSERT_EQ(m_qmx.Call("WriteCompFile", {Variant(Path("map.dat"))}), ComResult::Ok);
    // The Kavor transfer sends the file as "QMXCOMP.DAT"; the QMX component reads it back.
    ASSERT_EQ(m_tk.Call("DownLoadBinaryFile",
                        {Variant("QMXCOMP.DAT"), Variant(Path("map.dat")), Variant(int16_t(2))}),
              ComResult::Ok);
    // A separate object shows that the map comes from the port-2 controller folder and not from
    // what m_qmx converted.
    DispatchDriver reader = Create("QMXVolcomp.Volcomp");
    ASSERT_EQ(reader.Call("UpLoadVolComp", {Variant(int16_t(2))}), ComResult::Ok);
    ASSERT_FALSE(CheckError(reader));
    ASSERT_EQ(reader.Call("WriteCompFile", {Variant(Path("back.dat"))}), ComResult::Ok);
    // The map read back and written again must give the same bytes as the file that was sent.
    EXPECT_EQ(ReadText(Path("back.dat")), ReadText(Path("map.dat")));
    EXPECT_NE(ReadText(m_standins + "/controller.log")
                  .find("QMXVolcomp.Volcomp.UpLoadVolComp: COM2 received QMXCOMP.DAT"),
              std::string::npos);

    const std::string good = ReadText(Path("map.dat"));
    // Three damaged files are tried: good without its last five bytes, which are the "END\r\n"
    // line; a header with nothing after it; and an X axis whose count of 99999999 is far beyond
    // what follows. Each one is written straight into the port-2 controller file.
    for (const std::string& damaged :
         {good.substr(0, good.size() - 5), std::string("QMXCOMP 1\r\n"),
          good.substr(0, good.find("AXIS X")) + "AXIS X 99999999 0 0\r\nEND\r\n"}) {
        WriteText(ControllerFile(2, "QMXCOMP.DAT"), damaged);
        ASSERT_EQ(reader.Call("UpLoadVolComp", {Variant(int16_t(2))}), ComResult::Ok);
        std::string text;
        EXPECT_TRUE(CheckError(reader, &text));
        EXPECT_NE(text.find("damaged"), std::string::npos) << text;
    }
    // Port 7 was never sent a file, so the upload has nothing to read and fails through the error
    // object.
    ASSERT_EQ(reader.Call("UpLoadVolComp", {Variant(int16_t(7))}), ComResult::Ok);
    EXPECT_TRUE(CheckError(reader));
}

TEST_F(QmxVolcomp, ScriptedFailuresOfConversionAndCreation) {
    // Scripting a member name makes that call return Ok with a fixed error text. Scripting the
    // prog id makes creation itself fail and leaves the pointer empty.
    ScriptFailures("QMXVolcomp.Volcomp.ConvertTnkToQmx");
    PutLimits(m_qmx, kPlus, kMinus);
    ASSERT_EQ(Convert(m_qmx), ComResult::Ok);
    std::string text;
    EXPECT_TRUE(CheckError(m_qmx, &text));
    EXPECT_EQ(text, "Scripted failure of QMXVolcomp.Volcomp.ConvertTnkToQmx");
    ScriptFailures("QMXVolcomp.Volcomp");
    fw::DispatchPtr object;
    EXPECT_EQ(m_registry->CreateObject("QMXVolcomp.Volcomp", object), ComResult::Fail);
    EXPECT_FALSE(object);
}
