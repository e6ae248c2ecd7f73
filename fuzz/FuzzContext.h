#pragma once

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/ScriptedPrompt.h"

// The application context of a driver under a fuzz target: a fake clock, so that no wait takes
// time, in-memory settings and a prompt that answers with the default button.
struct FuzzContext {
    fw::FakeClock clock;
    fw::MemorySettingsStore settings;
    fw::ScriptedPrompt prompt;
    fw::ScopedContext scope{[this] {
        fw::AppContext c;
        c.clock = &clock;
        c.settings = &settings;
        c.prompt = &prompt;
        return c;
    }()};
};
