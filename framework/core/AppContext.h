#pragma once

#include "framework/core/Notifier.h"

#include <functional>
#include <string>

class CAppData;
class CEquipmentMgr;

namespace fw {

class Clock;
class ComponentRegistry;
class EventLog;
class MessageSink;
class Prompt;
class SettingsStore;

// The program's shared objects, reachable from code outside the windows. The application object
// (or a headless program, or a test) fills it at start; nothing else is global.
struct AppContext {
    SettingsStore* settings = nullptr;
    Prompt* prompt = nullptr;
    MessageSink* mainWindow = nullptr; // the main frame: every private message is addressed here
    EventLog* eventLog = nullptr;
    Clock* clock = nullptr;
    ComponentRegistry* components = nullptr;
    CAppData* appData = nullptr;
    CEquipmentMgr* equipment = nullptr;
    // Whether a 6-D laser exists and is connected; unset answers no.
    std::function<bool()> is6dLaserConnected;
    // Whether a 6-D (1-D) laser exists and answers (its IsAlive); unset answers no.
    std::function<bool()> is6dLaserAlive;
    std::function<bool()> is1dLaserAlive;
    // Set once a connection through the bridge to the CMM measuring software has succeeded in this
    // program run: later connections re-apply the bridge's settings without asking the operator.
    bool bridgeConnected = false;
    // Hands a notice to the operator's destination (an e-mail address, or this desktop) off the
    // window thread and returns at once; done is called on the user-interface thread with the
    // outcome. Unset (headless programs, tests) sends nothing.
    using NoticeDone = std::function<void(const Notifier::Result& outcome)>;
    std::function<void(const std::string& destination, const std::string& text, NoticeDone done)> sendNotice;
    // Set once the operator was told that this computer cannot deliver the end-of-axis notices:
    // until the program starts again, a notice that fails for that cause is not told again.
    bool noticeServiceMissingTold = false;
    // Lets the windows paint (no input) while the user-interface thread waits for an outside
    // program; unset in a process without windows.
    std::function<void()> keepWindowsPainted;
};

// The context in force. Before anything was installed it holds headless defaults: in-memory
// settings, the headless prompt, a sink that drops messages, no event log entries and the real clock.
AppContext& Context();

// Installs a context for the lifetime of the object and restores the previous one afterwards
// (tests install their fakes this way).
class ScopedContext {
public:
    explicit ScopedContext(const AppContext& context);
    ~ScopedContext();
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;

private:
    AppContext m_previous;
};

} // namespace fw
