#pragma once

// The application context of the Tools dialogs' tests: a fake clock, a scripted operator, settings
// in memory and the program's settings object.

#include "app/AppData.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tools_test {

class ToolsFixture : public ::testing::Test {
protected:
    ToolsFixture() : m_scope(MakeContext()) { appData.LoadRegistry(settings); }

    // The texts of every message box shown so far.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const fw::ScriptedPrompt::Call& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }

    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    fw::MemorySettingsStore settings;
    CAppData appData;

private:
    fw::AppContext MakeContext() {
        fw::AppContext c;
        c.clock = &clock;
        c.prompt = &prompt;
        c.settings = &settings;
        c.appData = &appData;
        return c;
    }

    fw::ScopedContext m_scope;
};

} // namespace tools_test
