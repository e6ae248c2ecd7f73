#pragma once

// The bridge object created by ProgID from a store of the test's own, on the Ventrix stand-in,
// with fresh settings, a scripted prompt and a fake clock.

#include "cmm/ventrix/BridgeInterface.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ComInit.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/DispatchDriver.h"
#include "framework/core/FileIO.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/Paths.h"
#include "framework/core/ScriptedPrompt.h"

#include "tests/common/BuildTree.h"
#include "tests/common/TestHome.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class BridgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fw::ComInit();
        m_folder = testing_support::MakeTempFolder("bridge");
        m_registry = std::make_unique<fw::ComponentRegistry>(m_folder + "/Components.conf");
        fw::AppContext c;
        c.settings = &settings;
        c.prompt = &prompt;
        c.clock = &clock;
        c.components = m_registry.get();
        // Runs before the context is installed, so objects a derived fixture adds are part of it
        // from the start.
        Extend(c);
        m_context = std::make_unique<fw::ScopedContext>(c);
        for (const char* library : {VENTRIXTOORVANE_LIBRARY, VTXAPP_LIBRARY}) {
            std::string error;
            // A failed registration ends SetUp and the test, with the registry's error text
            // printed.
            ASSERT_EQ(m_registry->RegisterServer(library, &error), fw::ComResult::Ok) << error;
        }
        // Each test starts with the running-marker file in place; SetRunning(false) removes it.
        SetRunning(true);
    }
    void TearDown() override {
        // Released first, while the context and registry the bridge may use are still alive.
        bridge.ReleaseDispatch();
        m_context.reset();
        fw::ComUninit();
    }

    // Further shared objects of the context a test needs.
    virtual void Extend(fw::AppContext&) {}

    void CreateBridge() {
        fw::DispatchPtr object;
        std::string error;
        ASSERT_EQ(m_registry->CreateObject(bridge::kProgId, object, &error), fw::ComResult::Ok) << error;
        bridge.AttachDispatch(object);
    }

    void SetRunning(bool running) {
        const std::string marker = m_folder + "/Windows/DunmorefieldIncVentrixWndClass";
        if (running) {
            ASSERT_TRUE(fw::Paths::MakeFolders(m_folder + "/Windows"));
            ASSERT_TRUE(fw::WriteFileAtomic(marker, std::string()));
        } else {
            // Removing an absent marker fails silently.
            std::remove(marker.c_str());
        }
    }

    // Lines of the stand-in's state file ("key = value").
    void Configure(const std::string& lines) { Write(Standins() + "/vtxapp.ini", lines); }
    void ScriptFailures(const std::string& list) { Write(Standins() + "/fail.txt", list); }
    // Matches "key = " with exactly one space on each side; a line "k = 5" gives State("k") ==
    // "5". A missing key or missing file gives "<missing>".
    std::string State(const std::string& key) const {
        std::istringstream in(Read(Standins() + "/vtxapp.ini"));
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(key + " = ", 0) == 0)
                return line.substr(key.size() + 3);
        return "<missing>";
    }
    // The stand-in's log lines that begin with prefix.
    std::vector<std::string> Log(const std::string& prefix = {}) const {
        std::vector<std::string> lines;
        std::istringstream in(Read(Standins() + "/vtxapp.log"));
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }
    void ClearLog() { Write(Standins() + "/vtxapp.log", ""); }

    void Set(const std::string& name, const std::string& value) {
        settings.SetText(bridge::kSettingsSection, name, value);
    }
    std::string Setting(const std::string& name) const {
        return settings.FindText(bridge::kSettingsSection, name).value_or("<missing>");
    }

    // A failed Invoke is only an EXPECT, so the test continues. A result that is not an integer
    // leaves -1.
    int32_t Call(fw::DispId id, std::vector<fw::Variant> args = {}) {
        fw::Variant result;
        EXPECT_EQ(bridge.Invoke(id, fw::InvokeKind::Method, std::move(args), &result), fw::ComResult::Ok)
            << bridge.LastErrorText();
        int32_t status = -1;
        result.ToLong(status);
        return status;
    }
    std::string LastError() { return Text(bridge::DISPID_LASTERROR); }
    std::string Text(fw::DispId id) {
        fw::Variant v;
        EXPECT_EQ(bridge.Invoke(id, fw::InvokeKind::PropertyGet, {}, &v), fw::ComResult::Ok);
        std::string text;
        v.ToText(text);
        return text;
    }
    bool Flag(fw::DispId id) {
        fw::Variant v;
        EXPECT_EQ(bridge.Invoke(id, fw::InvokeKind::PropertyGet, {}, &v), fw::ComResult::Ok);
        bool b = false;
        v.ToBool(b);
        return b;
    }

    // Runs action on the first visible top-level window of that name, once it shows.
    static void WhenShown(const char* name, std::function<void(QWidget*)> action) {
        auto* poll = new QTimer();
        QObject::connect(poll, &QTimer::timeout, [poll, name, action] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == name && w->isVisible()) {
                    poll->stop();
                    poll->deleteLater();
                    action(w);
                    return;
                }
        });
        poll->start(10);
    }

    std::string Standins() const { return m_folder + "/Standins"; }
    fw::ComponentRegistry& Registry() { return *m_registry; }

    fw::MemorySettingsStore settings;
    fw::ScriptedPrompt prompt;
    fw::FakeClock clock;
    fw::DispatchDriver bridge;

private:
    // ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // failed write. The folder is the path up to its last '/'.
    static void Write(const std::string& path, const std::string& text) {
        ASSERT_TRUE(fw::Paths::MakeFolders(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(fw::WriteFileAtomic(path, text));
    }
    static std::string Read(const std::string& path) {
        std::vector<uint8_t> bytes;
        // A missing file reads as empty text, so State gives "<missing>" and Log gives no lines.
        if (!fw::ReadFileBytes(path, bytes))
            return {};
        return std::string(bytes.begin(), bytes.end());
    }

    std::string m_folder;
    std::unique_ptr<fw::ComponentRegistry> m_registry;
    std::unique_ptr<fw::ScopedContext> m_context;
};
