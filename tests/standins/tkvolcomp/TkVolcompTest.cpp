#include "tests/common/BuildTree.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/standins/StandinTest.h"

#include <cstdlib>

using fw::ComResult;
using fw::DispatchDriver;
using fw::Variant;

namespace {

class TkVolcomp : public StandinTest {
protected:
    void SetUp() override {
        StandinTest::SetUp();
        Register(TKVOLCOMP_LIBRARY);
        m_tk = Create("TKVolcomp.Volcomp");
    }

    // ReadCompFile as the export calls it: the path and two values by reference, both 0 on entry.
    ComResult Read(const std::string& path, int32_t* type = nullptr, int32_t* n = nullptr) {
        // The two values start at 0, as the export sets them, and are copied out only when the
        // caller asks for them.
        int32_t t = 0, i = 0;
        std::string p = path;
        ComResult r = m_tk.Call("ReadCompFile", {Variant::Ref(p), Variant::Ref(t), Variant::Ref(i)});
        if (type)
            *type = t;
        if (n)
            *n = i;
        return r;
    }
    // WriteCompFile takes the path by value but still takes two values by reference, which the
    // test does not look at.
    ComResult Write(const std::string& path) {
        int32_t t = 0, i = 0;
        return m_tk.Call("WriteCompFile", {Variant(path), Variant::Ref(t), Variant::Ref(i)});
    }
    DispatchDriver Map() {
        Variant map;
        // A failed Get is only flagged here and does not stop the test, so the caller still gets a
        // driver to go on with.
        EXPECT_EQ(m_tk.Get("Map", map), ComResult::Ok);
        return DispatchDriver(ObjectOf(map));
    }
    double Value(DispatchDriver& map, int index, int position) {
        Variant v;
        // The index goes as a 16-bit integer and the position as a 32-bit one.
        EXPECT_EQ(map.Get("Value", v, {Variant(int16_t(index)), Variant(int32_t(position))}), ComResult::Ok);
        double d = NAN;
        v.ToDouble(d);
        return d;
    }

    DispatchDriver m_tk;
};

} // namespace

TEST_F(TkVolcomp, EachProgIdIsCreatedAndUnregisteringLeavesNoEntry) {
    for (const char* progId : {"TKVolcomp.Volcomp", "TKVolcomp.CompMap", "TKVolcomp.Point"}) {
        SCOPED_TRACE(progId);
        EXPECT_TRUE(Create(progId).IsAttached());
    }
    // After unregistering, the registry's store file must hold no TKVolcomp entry, and creation
    // must report ClassNotRegistered rather than a general failure.
    ASSERT_EQ(m_registry->UnregisterServer(TKVOLCOMP_LIBRARY), ComResult::Ok);
    EXPECT_EQ(ReadText(m_registry->StorePath()).find("TKVolcomp"), std::string::npos);
    fw::DispatchPtr object;
    EXPECT_EQ(m_registry->CreateObject("TKVolcomp.Volcomp", object), ComResult::ClassNotRegistered);
}

TEST_F(TkVolcomp, MapReadAndWrittenBackGivesTheSameBytes) {
    struct Case {
        int type, n;
        const char* serial;
        size_t lines;
    } cases[] = {
        {129, 10, "SN-4711", 245},    // 15 + 3 x 60 + 50 lines of D
        {272, 10, "Col 272 #2", 195}, // three values a line for X and Y, no D
        {130, 3, "", 15 + 23 * 3},
        {0, 0, "Table", 15}, // a table-model map: header only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string text = MakeCmp(c.type, c.n, c.serial);
        // lines is the CRLF count MakeCmp must produce, so each case first confirms it has the
        // layout it was meant to exercise.
        ASSERT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), c.lines);
        WriteText(Path("in.cmp"), text);
        // Both outputs start at -1, so the test sees that ReadCompFile really set them, including
        // the 0 and 0 of the table-model map.
        int32_t type = -1, n = -1;
        ASSERT_EQ(Read(Path("in.cmp"), &type, &n), ComResult::Ok);
        EXPECT_FALSE(CheckError(m_tk));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(n, c.n);
        ASSERT_EQ(Write(Path("out.cmp")), ComResult::Ok);
        EXPECT_FALSE(CheckError(m_tk));
        // Writing the loaded map back must give the input byte for byte, including a serial with
        // spaces and an empty serial.
        EXPECT_EQ(ReadText(Path("out.cmp")), text);
    }
}

TEST_F(TkVolcomp, DamagedFileFailsThroughTheErrorObjectAndKeepsTheMap) {
    // A good two-increment map is loaded first; each damaged read that follows must leave it in
    // place, which NoIncrements checks after each case.
    WriteText(Path("good.cmp"), MakeCmp(129, 2));
    ASSERT_EQ(Read(Path("good.cmp")), ComResult::Ok);
    const std::string good = MakeCmp(129, 2);
    // replaceLine swaps the text of one 1-based line and keeps its CRLF. For lineNo 2 it skips one
    // CRLF and replaces everything up to the next one.
    auto replaceLine = [&](int lineNo, const std::string& with) {
        std::string t = good;
        size_t pos = 0;
        for (int i = 1; i < lineNo; ++i)
            pos = t.find("\r\n", pos) + 2;
        t.replace(pos, t.find("\r\n", pos) - pos, with);
        return t;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"short header", "129\r\n2\r\n0\r\n", "line 4"},
        {"more increments than values", replaceLine(2, "3"), "line 2"},
        {"huge count", replaceLine(2, "2000000000"), "line 2"},
        {"text for a number", replaceLine(20, "0.0001x"), "line 20"},
        {"flex line in a bridge map", replaceLine(13, "0,1.000000,2.000000"), "line 13"},
        {"single values in a flex map", replaceLine(1, "272"), "line 13"},
        {"a value line too many", good + "0.000000000000\r\n", "line 2"},
        {"a start that is no number", replaceLine(4, "nan"), "line 4"},
        {"an endless increment", replaceLine(9, "inf"), "line 9"},
        {"a value that is no number", replaceLine(20, "-nan"), "line 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(Path("bad.cmp"), c.text);
        EXPECT_EQ(Read(Path("bad.cmp")), ComResult::Ok); // the call itself succeeds
        std::string text;
        EXPECT_TRUE(CheckError(m_tk, &text));
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        // NoIncrements is still 2, so the failed read neither replaced nor cleared the map that
        // was loaded before.
        Variant n;
        DispatchDriver map = Map();
        EXPECT_EQ(map.Get("NoIncrements", n), ComResult::Ok);
        EXPECT_EQ(n, Variant(int32_t(2)));
    }
    // A file that does not exist fails the same way, through the error object.
    EXPECT_EQ(Read(Path("missing.cmp")), ComResult::Ok);
    EXPECT_TRUE(CheckError(m_tk));
    // The next operation that succeeds clears the error.
    EXPECT_EQ(Write(Path("again.cmp")), ComResult::Ok);
    EXPECT_FALSE(CheckError(m_tk));
}

TEST_F(TkVolcomp, MapGivesValuesAndHeaderOfTheLoadedFile) {
    const int n = 4;
    WriteText(Path("map.cmp"), MakeCmp(144, n));
    ASSERT_EQ(Read(Path("map.cmp")), ComResult::Ok);
    DispatchDriver map = Map();
    for (int index : {0, 5, 10, 17})
        for (int position : {0, n - 1})
            EXPECT_DOUBLE_EQ(Value(map, index, position), CmpValue(index, position, n))
                << index << " " << position;
    EXPECT_DOUBLE_EQ(Value(map, 18, 1), MapValue(3, 1)); // the D array follows
    Variant start, increment;
    // Start and Increment are point objects whose coordinates are read through their own X, Y and
    // Z properties.
    ASSERT_EQ(map.Get("Start", start), ComResult::Ok);
    ASSERT_EQ(map.Get("Increment", increment), ComResult::Ok);
    DispatchDriver s(ObjectOf(start)), i(ObjectOf(increment));
    Variant v;
    EXPECT_EQ(s.Get("Z", v), ComResult::Ok);
    EXPECT_EQ(v, Variant(-600.25));
    EXPECT_EQ(i.Get("Y", v), ComResult::Ok);
    EXPECT_EQ(v, Variant(-30.0));
    // Outside the map the value is refused, not made up.
    EXPECT_EQ(map.Get("Value", v, {Variant(int16_t(0)), Variant(int32_t(n))}), ComResult::Exception);
    EXPECT_EQ(map.Get("Value", v, {Variant(int16_t(23)), Variant(int32_t(0))}), ComResult::Exception);

    // A value put into the map is what the written file holds at that line: X pitch block, position 2.
    ASSERT_EQ(map.Put("Value", {Variant(int16_t(4)), Variant(int32_t(2)), Variant(0.5)}), ComResult::Ok);
    ASSERT_EQ(Write(Path("changed.cmp")), ComResult::Ok);
    std::string written = ReadText(Path("changed.cmp"));
    std::string expected = MakeCmp(144, n);
    const size_t line = 15 + 4 * n + 2; // zero-based line of X block 4, position 2
    size_t pos = 0;
    for (size_t k = 0; k < line; ++k)
        pos = expected.find("\r\n", pos) + 2;
    // The new value is written at twelve decimals like every other value line; all other lines
    // must stay as MakeCmp made them.
    expected.replace(pos, expected.find("\r\n", pos) - pos, "0.500000000000");
    EXPECT_EQ(written, expected);
}

TEST_F(TkVolcomp, MergeMapAddsReplacesOrRestoresTheSlopeByErrorType) {
    // Y axis (increment -30, start 20.5) of a 4-increment map; positions 20.5, -9.5, -39.5, -69.5.
    const int n = 4;
    // When replaces is false, expected holds offsets to add to the original line. When it is true,
    // expected holds the new values, and NaN marks a position that keeps its original.
    struct Case {
        const char* what;
        int16_t index;
        double start, increment; // of the correction, along Y
        double values[3];
        double expected[4]; // minus the original line, or the new values for angles
        bool replaces;
    } cases[] = {
        {"linear adds", 6, 20.5, -30.0, {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0, 0.0}, false},
        {"linear from the other end", 6, -39.5, 30.0, {3.0, 2.0, 1.0}, {1.0, 2.0, 3.0, 0.0}, false},
        {"interpolated between the correction's points",
         6,
         5.5,
         -30.0,
         {0.0, 2.0, 4.0},
         {0.0, 1.0, 3.0, 0.0},
         false},
        {"pitch replaces", 10, 20.5, -30.0, {0.25, 0.5, 0.75}, {0.25, 0.5, 0.75, NAN}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old map is written and read again for each case, so no earlier merge carries over
        // into the next.
        WriteText(Path("old.cmp"), MakeCmp(129, n));
        ASSERT_EQ(Read(Path("old.cmp")), ComResult::Ok);
        // The correction map as the correction dialog builds it: everything by reference.
        DispatchDriver correction = Create("TKVolcomp.CompMap");
        // Start and increment carry the same number on all three axes, so the Y value each case
        // names is there whichever coordinate the merge uses.
        DispatchDriver start = Point(c.start, c.start, c.start, 0.0);
        DispatchDriver inc = Point(c.increment, c.increment, c.increment, 0.0);
        fw::DispatchPtr startObject = start.Object(), incObject = inc.Object();
        int16_t count = 3;
        ASSERT_EQ(correction.PutRef("Start", {Variant::Ref(startObject)}), ComResult::Ok);
        ASSERT_EQ(correction.PutRef("Increment", {Variant::Ref(incObject)}), ComResult::Ok);
        ASSERT_EQ(correction.Put("NoIncrements", {Variant::Ref(count)}), ComResult::Ok);
        for (int16_t j = 0; j < 3; ++j) {
            int16_t index = c.index, position = j;
            double value = c.values[j];
            ASSERT_EQ(
                correction.Put("Value", {Variant::Ref(index), Variant::Ref(position), Variant::Ref(value)}),
                ComResult::Ok);
        }
        int16_t index = c.index;
        fw::DispatchPtr correctionObject = correction.Object();
        std::string newPath = Path("new.cmp");
        // MergeMap takes the line index, the correction object and the output path, all by
        // reference, and writes the merged map to that path.
        ASSERT_EQ(m_tk.Call("MergeMap",
                            {Variant::Ref(index), Variant::Ref(correctionObject), Variant::Ref(newPath)}),
                  ComResult::Ok);
        ASSERT_FALSE(CheckError(m_tk));

        // The written file is read into a new object, so the check covers what MergeMap put on
        // disk.
        DispatchDriver merged = Create("TKVolcomp.Volcomp");
        std::string p = newPath;
        int32_t t = 0, i = 0;
        ASSERT_EQ(merged.Call("ReadCompFile", {Variant::Ref(p), Variant::Ref(t), Variant::Ref(i)}),
                  ComResult::Ok);
        ASSERT_FALSE(CheckError(merged));
        Variant map;
        merged.Get("Map", map);
        DispatchDriver m(ObjectOf(map));
        for (int k = 0; k < n; ++k) {
            // In the interpolated case the correction points are 5.5, -24.5 and -54.5, with values
            // 0, 2 and 4. Position -9.5 lies midway between the first two and gets 1, and -39.5
            // lies midway between the last two and gets 3. Positions 20.5 and -69.5 lie outside
            // and get 0. The reversed case samples -39.5, -9.5 and 20.5 with 3, 2 and 1, which
            // gives the same result as the first case.
            const double original = CmpValue(c.index, k, n);
            const double expected = c.replaces ? (std::isnan(c.expected[k]) ? original : c.expected[k])
                                               : original + c.expected[k];
            EXPECT_NEAR(Value(m, c.index, k), expected, 1e-12) << k;
        }
        EXPECT_DOUBLE_EQ(Value(m, 0, 0), CmpValue(0, 0, n)); // other lines untouched
    }
}

TEST_F(TkVolcomp, MergeMapOfStraightnessKeepsTheOriginalEndPointSlope) {
    const int n = 4;
    WriteText(Path("old.cmp"), MakeCmp(129, n));
    ASSERT_EQ(Read(Path("old.cmp")), ComResult::Ok);
    DispatchDriver correction = Create("TKVolcomp.CompMap");
    // The correction has four points, starting at -150 in steps of 25 on every axis.
    ASSERT_EQ(correction.PutRef("Start", {Variant(Point(-150, -150, -150, 0).Object())}), ComResult::Ok);
    ASSERT_EQ(correction.PutRef("Increment", {Variant(Point(25, 25, 25, 0).Object())}), ComResult::Ok);
    ASSERT_EQ(correction.Put("NoIncrements", {Variant(int16_t(4))}), ComResult::Ok);
    const double ramp[] = {0.0, 0.1, 0.2, 0.6}; // rises 0.6 from end to end
    for (int16_t j = 0; j < 4; ++j)
        ASSERT_EQ(correction.Put("Value", {Variant(int16_t(1)), Variant(j), Variant(ramp[j])}),
                  ComResult::Ok);
    ASSERT_EQ(
        m_tk.Call("MergeMap", {Variant(int16_t(1)), Variant(correction.Object()), Variant(Path("new.cmp"))}),
        ComResult::Ok);
    ASSERT_FALSE(CheckError(m_tk));
    // The map is read from m_tk itself, so MergeMap also changes the loaded map, not only the file
    // it writes.
    DispatchDriver map = Map();
    double first = Value(map, 1, 0), last = Value(map, 1, n - 1);
    EXPECT_NEAR(last - first, CmpValue(1, n - 1, n) - CmpValue(1, 0, n), 1e-12);
    // The added curve with its end-point slope (0.6 over three steps) taken off: 0, -0.1, -0.2, 0.
    EXPECT_NEAR(Value(map, 1, 1) - CmpValue(1, 1, n), 0.1 - 0.6 / 3, 1e-12);
    EXPECT_NEAR(Value(map, 1, 2) - CmpValue(1, 2, n), 0.2 - 1.2 / 3, 1e-12);

    // An index outside the map's lines is refused and nothing is written.
    ASSERT_EQ(
        m_tk.Call("MergeMap", {Variant(int16_t(18)), Variant(correction.Object()), Variant(Path("no.cmp"))}),
        ComResult::Ok);
    EXPECT_TRUE(CheckError(m_tk));
    EXPECT_EQ(ReadText(Path("no.cmp")), "<missing>");
}

TEST_F(TkVolcomp, ControllerTransfersAreLoggedAndReceivedFromThePortFolder) {
    const std::string text = MakeCmp(129, 2);
    WriteText(Path("map.cmp"), text);
    std::string path = Path("map.cmp");
    // The port and the flag both appear in the log line; the map lands in the port-2 controller
    // folder as VOLCOMP.CMP, unchanged.
    ASSERT_EQ(m_tk.Call("DownLoadVolcomp", {Variant::Ref(path), Variant(int16_t(2)), Variant(int16_t(1))}),
              ComResult::Ok);
    EXPECT_FALSE(CheckError(m_tk));
    EXPECT_EQ(ReadText(ControllerFile(2, "VOLCOMP.CMP")), text);

    // UpLoadVolComp takes the target path by value and copies the port's VOLCOMP.CMP back into it.
    ASSERT_EQ(m_tk.Call("UpLoadVolComp", {Variant(Path("back.cmp")), Variant(int16_t(2))}), ComResult::Ok);
    EXPECT_EQ(ReadText(Path("back.cmp")), text);

    WriteText(Path("qmx.dat"), "QMX bytes\r\n");
    WriteText(Path("kmcfg.104"), "config\r\n");
    // Both generic downloads take the name on the controller, the local source and the port, and
    // the bytes arrive unchanged.
    ASSERT_EQ(m_tk.Call("DownLoadBinaryFile",
                        {Variant("QMXCOMP.DAT"), Variant(Path("qmx.dat")), Variant(int16_t(3))}),
              ComResult::Ok);
    ASSERT_EQ(m_tk.Call("DownLoadASCIIFile",
                        {Variant("QMXCFG.ASC"), Variant(Path("kmcfg.104")), Variant(int16_t(3))}),
              ComResult::Ok);
    EXPECT_EQ(ReadText(ControllerFile(3, "QMXCOMP.DAT")), "QMX bytes\r\n");
    EXPECT_EQ(ReadText(ControllerFile(3, "QMXCFG.ASC")), "config\r\n");

    // The constants: the component's own file goes to the controller and comes back from it.
    ASSERT_EQ(m_tk.Call("DownloadFile", {Variant(int16_t(1))}), ComResult::Ok);
    EXPECT_TRUE(CheckError(m_tk)); // no constants file yet
    WriteText(m_standins + "/constants.dat", "K1=5\r\n");
    ASSERT_EQ(m_tk.Call("DownloadFile", {Variant(int16_t(1))}), ComResult::Ok);
    EXPECT_FALSE(CheckError(m_tk));
    WriteText(ControllerFile(1, "CONSTANTS.DAT"), "K1=6\r\n");
    ASSERT_EQ(m_tk.Call("UploadFile", {Variant(int16_t(1))}), ComResult::Ok);
    EXPECT_EQ(ReadText(m_standins + "/constants.dat"), "K1=6\r\n");

    // The log has one line per completed transfer, giving member, local path, port, direction,
    // controller name and byte count. The DownloadFile that failed adds no line. The sizes are 11
    // bytes for "QMX bytes\r\n", 8 for "config\r\n" and 6 for "K1=5\r\n" and "K1=6\r\n".
    const std::string log = ReadText(m_standins + "/controller.log");
    const std::string expected =
        "TKVolcomp.Volcomp.DownLoadVolcomp " + path + " flag 1: COM2 sent VOLCOMP.CMP, " +
        std::to_string(text.size()) + " bytes\n" + "TKVolcomp.Volcomp.UpLoadVolComp " + Path("back.cmp") +
        ": COM2 received VOLCOMP.CMP, " + std::to_string(text.size()) + " bytes\n" +
        "TKVolcomp.Volcomp.DownLoadBinaryFile " + Path("qmx.dat") + ": COM3 sent QMXCOMP.DAT, 11 bytes\n" +
        "TKVolcomp.Volcomp.DownLoadASCIIFile " + Path("kmcfg.104") + ": COM3 sent QMXCFG.ASC, 8 bytes\n" +
        "TKVolcomp.Volcomp.DownloadFile " + m_standins +
        "/constants.dat: COM1 sent CONSTANTS.DAT, 6 bytes\n" + "TKVolcomp.Volcomp.UploadFile " + m_standins +
        "/constants.dat: COM1 received CONSTANTS.DAT, 6 bytes\n";
    EXPECT_EQ(log, expected);
}

TEST_F(TkVolcomp, TransferThatCannotHappenFailsWithItsReason) {
    WriteText(Path("map.cmp"), MakeCmp(129, 1));
    WriteText(Path("junk.cmp"), "not a map\r\n");
    // Here the arguments are passed by value, where other tests pass them by reference; each
    // reason is matched as a substring of the error text.
    struct Case {
        const char* member;
        std::vector<Variant> args;
        const char* reason;
    } cases[] = {
        {"DownLoadVolcomp", {Variant(Path("map.cmp")), Variant(int16_t(0)), Variant(int16_t(1))}, "port 0"},
        {"DownLoadVolcomp",
         {Variant(Path("junk.cmp")), Variant(int16_t(1)), Variant(int16_t(1))},
         "not a VolComp map"},
        {"UpLoadVolComp", {Variant(Path("up.cmp")), Variant(int16_t(5))}, "holds no file VOLCOMP.CMP"},
        {"DownLoadBinaryFile",
         {Variant("../escape"), Variant(Path("map.cmp")), Variant(int16_t(1))},
         "not valid"},
        {"DownLoadASCIIFile",
         {Variant("QMXCFG.ASC"), Variant(Path("nothing")), Variant(int16_t(1))},
         "could not be read"},
    };
    // Port 0 is refused, a file that is not a map is refused before sending, port 5 holds no
    // VOLCOMP.CMP to upload, a name containing "../" is rejected, and a source that cannot be read
    // is reported.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        ASSERT_EQ(m_tk.Call(c.member, c.args), ComResult::Ok);
        std::string text;
        EXPECT_TRUE(CheckError(m_tk, &text));
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    }
    // No case completed a transfer, so the log was never created, and the "../escape" name put
    // nothing into the test folder.
    EXPECT_EQ(ReadText(m_standins + "/controller.log"), "<missing>");
    EXPECT_FALSE(fw::Paths::Exists(m_folder + "/escape"));
}

TEST_F(TkVolcomp, ScriptedFailuresMakeTheNamedMemberOrCreationFail) {
    WriteText(Path("map.cmp"), MakeCmp(129, 2));
    // Entries may be separated by a comma or a newline, and each one names either a member or a
    // prog id.
    ScriptFailures("TKVolcomp.Volcomp.ReadCompFile, TKVolcomp.Point\nTKVolcomp.Volcomp.Map");
    EXPECT_EQ(Read(Path("map.cmp")), ComResult::Ok);
    std::string text;
    EXPECT_TRUE(CheckError(m_tk, &text));
    EXPECT_EQ(text, "Scripted failure of TKVolcomp.Volcomp.ReadCompFile");
    Variant error, hasError;
    // The Error property gives the error object itself, and its HasError agrees with CheckError.
    ASSERT_EQ(m_tk.Get("Error", error), ComResult::Ok);
    DispatchDriver errorObject(ObjectOf(error));
    EXPECT_EQ(errorObject.Call("HasError", {}, &hasError), ComResult::Ok);
    EXPECT_EQ(hasError, Variant::Bool(true));
    Variant map;
    // A scripted property get fails in the call result as Exception rather than through the error
    // object.
    EXPECT_EQ(m_tk.Get("Map", map), ComResult::Exception);
    fw::DispatchPtr point;
    // The scripted prog id cannot be created, while CompMap, which is not named, still can.
    EXPECT_EQ(m_registry->CreateObject("TKVolcomp.Point", point), ComResult::Fail);
    EXPECT_TRUE(Create("TKVolcomp.CompMap").IsAttached());

    // The environment variable scripts the same; the file is read afresh at every call.
    ScriptFailures("");
    // The name is given in lower case here, so matching ignores case.
    testing_support::ScopedEnvVar failures("ORVANE_STANDIN_FAIL", "tkvolcomp.volcomp.writecompfile");
    EXPECT_EQ(Read(Path("map.cmp")), ComResult::Ok);
    EXPECT_FALSE(CheckError(m_tk));
    // The error object fetched earlier now reports false, so it reflects the latest call on the
    // Volcomp.
    EXPECT_EQ(errorObject.Call("HasError", {}, &hasError), ComResult::Ok);
    EXPECT_EQ(hasError, Variant::Bool(false));
    EXPECT_EQ(Write(Path("out.cmp")), ComResult::Ok);
    EXPECT_TRUE(CheckError(m_tk));
    // The scripted write failure leaves no output file behind.
    EXPECT_EQ(ReadText(Path("out.cmp")), "<missing>");
}
