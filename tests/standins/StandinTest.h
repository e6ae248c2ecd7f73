#pragma once

// Shared by the tests of the compensation-map stand-ins: each test registers the servers it needs
// into a store of its own, so the stand-ins keep their files ("Standins" beside that store) apart.

#include "framework/core/ComInit.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/DispatchDriver.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

class StandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::ComInit();
        m_folder = testing_support::MakeTempFolder("standin");
        m_registry = std::make_unique<fw::ComponentRegistry>(m_folder + "/Components.conf");
        m_standins = m_folder + "/Standins";
    }
    void TearDown() override { fw::ComUninit(); }

    void Register(const char* library) {
        std::string error;
        ASSERT_EQ(m_registry->RegisterServer(library, &error), fw::ComResult::Ok) << error;
    }

    fw::DispatchDriver Create(const std::string& progId) {
        fw::DispatchPtr object;
        std::string error;
        EXPECT_EQ(m_registry->CreateObject(progId, object, &error), fw::ComResult::Ok) << error;
        return fw::DispatchDriver(object);
    }

    // The component's Error object: CheckError, with Description as the text.
    static bool CheckError(fw::DispatchDriver& component, std::string* text = nullptr) {
        fw::Variant error, flag, description;
        EXPECT_EQ(component.Get("Error", error), fw::ComResult::Ok);
        fw::DispatchPtr object;
        EXPECT_TRUE(error.ToObject(object) && object);
        fw::DispatchDriver e(object);
        EXPECT_EQ(e.Get("CheckError", flag), fw::ComResult::Ok);
        EXPECT_EQ(e.Get("Description", description), fw::ComResult::Ok);
        if (text)
            description.ToText(*text);
        bool failed = false;
        EXPECT_TRUE(flag.ToBool(failed));
        return failed;
    }

    static fw::DispatchPtr ObjectOf(const fw::Variant& v) {
        fw::DispatchPtr object;
        EXPECT_TRUE(v.ToObject(object));
        return object;
    }

    fw::DispatchDriver Point(double x, double y, double z, double r) {
        fw::DispatchDriver p = Create("TKVolcomp.Point");
        EXPECT_EQ(p.Call("XYZR", {fw::Variant(x), fw::Variant(y), fw::Variant(z), fw::Variant(r)}),
                  fw::ComResult::Ok);
        return p;
    }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    std::string ControllerFile(int port, const std::string& name) const {
        return m_standins + fw::Format("/COM%d/", port) + name;
    }

    static void WriteText(const std::string& path, const std::string& text) {
        ASSERT_TRUE(fw::Paths::MakeFolders(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(fw::WriteFileAtomic(path, text));
    }
    static std::string ReadText(const std::string& path) {
        std::vector<uint8_t> bytes;
        if (!fw::ReadFileBytes(path, bytes))
            return "<missing>";
        return std::string(bytes.begin(), bytes.end());
    }

    // Lists members to fail, as a test scripts the stand-ins.
    void ScriptFailures(const std::string& list) { WriteText(m_standins + "/fail.txt", list); }

    // A map value of the test maps: distinct digits, both signs, as the file's 12 decimals hold it.
    static double MapValue(int array, int i) {
        return fw::ToDouble(
            fw::Format("%.12f", std::sin(0.37 * i + array) * 1.0e-3 + (i % 7 - 3) * 1.234567891e-6));
    }

    // A ".cmp" file exactly as the VolComp writer lays it out: 15 header lines, then the arrays.
    static std::string MakeCmp(int type, int n, const std::string& serial = "SN-4711") {
        std::string t;
        auto line = [&t](const std::string& s) { t += s + "\r\n"; };
        line(fw::Format("%i", type));
        line(fw::Format("%i", n));
        line("0");
        for (double v : {-150.0, 20.5, -600.25, 0.0})
            line(fw::Format("%.4f", v));
        for (double v : {25.0, -30.0, 12.5})
            line(fw::Format("%.4f", v));
        line(fw::Format("%.6f", 0.0));
        line(serial);
        line(type == 272 ? fw::Format("0,%.6f,%.6f", 101.5, -99.25) : "0");
        line(type == 272 ? fw::Format("0,%.6f,%.6f", -0.000001, 7.0) : "0");
        line("0");
        for (int a = 0; a < 2; ++a)
            for (int i = 0; i < 6 * n; ++i)
                line(type == 272 ? fw::Format("%.12f,%.12f,%.12f", MapValue(a, i), MapValue(a + 10, i),
                                              MapValue(a + 20, i))
                                 : fw::Format("%.12f", MapValue(a, i)));
        for (int i = 0; i < 6 * n; ++i)
            line(fw::Format("%.12f", MapValue(2, i)));
        if (type != 272)
            for (int i = 0; i < 5 * n; ++i)
                line(fw::Format("%.12f", type == 129 ? 0.0 : MapValue(3, i)));
        return t;
    }

    // The value a MakeCmp map holds at a position of a line 0..17.
    static double CmpValue(int index, int position, int n) {
        return MapValue(index / 6, (index % 6) * n + position);
    }

    std::string m_folder;
    std::string m_standins;
    std::unique_ptr<fw::ComponentRegistry> m_registry;
};
