/*
 * Holds the single process-wide context, lazily filled with headless defaults. A scoped object
 * installs a replacement that inherits unset service pointers from the context in force, and
 * restores that context when it is destroyed.
 */
#include "framework/core/AppContext.h"

#include "framework/core/Clock.h"
#include "framework/core/EventLog.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Prompt.h"

namespace fw {

namespace {

AppContext MakeDefaults() {
    // Function-local statics outlive every copy of the context, so the default pointers stay
    // valid.
    static MemorySettingsStore settings;
    static HeadlessPrompt prompt;
    static NullMessageSink sink;
    static NullEventLog log;
    static RealClock clock;
    AppContext c;
    c.settings = &settings;
    c.prompt = &prompt;
    c.mainWindow = &sink;
    c.eventLog = &log;
    c.clock = &clock;
    return c;
}

} // namespace

AppContext& Context() {
    static AppContext context = MakeDefaults();
    return context;
}

ScopedContext::ScopedContext(const AppContext& context) : m_previous(Context()) {
    AppContext next = context;
    const AppContext& base = m_previous;
    // Anything the caller left unset keeps what was in force.
    if (!next.settings)
        next.settings = base.settings;
    if (!next.prompt)
        next.prompt = base.prompt;
    if (!next.mainWindow)
        next.mainWindow = base.mainWindow;
    if (!next.eventLog)
        next.eventLog = base.eventLog;
    if (!next.clock)
        next.clock = base.clock;
    // appData, equipment, the callbacks and the flags are copied as given, not inherited.
    if (!next.components)
        next.components = base.components;
    Context() = next;
}

// Restores the whole saved copy, dropping any changes made to Context() during the scope.
ScopedContext::~ScopedContext() { Context() = m_previous; }

} // namespace fw
