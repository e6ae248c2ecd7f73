#pragma once

// A main frame on its own settings, document and scripted operator, and a view that records what
// the frame forwards to it.

#include "app/AppData.h"
#include "document/DocumentView.h"
#include "document/OrvaneDoc.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/Messages.h"
#include "framework/core/ScriptedPrompt.h"
#include "framework/qt/FrameClient.h"
#include "shell/MainFrame.h"
#include "tests/common/PumpUntil.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace shell_test {

// Runs the event loop until done() holds (or the common bound against a hang passed).
inline bool PumpUntil(const std::function<bool()>& done) {
    return testing_support::PumpUntil(done);
}

// Every message the frame passes on to some window.
inline std::vector<fw::qt::FrameSubscription> EveryMessage() {
    namespace msg = fw::msg;
    std::vector<fw::qt::FrameSubscription> all;
    for (uint32_t id :
         {msg::kOptionsApply,         msg::kRun6dStart,      msg::kRun6dStepUpdate,      msg::kRun6dStability,
          msg::kRun6dFinished,        msg::kRun6dAborted,    msg::kRun6dAbortByOperator, msg::kRun1dStart,
          msg::kRun1dStepUpdate,      msg::kRun1dStability,  msg::kRun1dFinished,        msg::kRun1dAborted,
          msg::kRun1dAbortByOperator, msg::kAlign6dStart,    msg::kAlign6dFinished,      msg::kAlign6dAborted,
          msg::kAlign1dStart,         msg::kAlign1dFinished, msg::kAlign1dAborted,       msg::kJogKeyDone,
          msg::kJogKeyDeletePoint,    msg::kJogKeyPrint})
        all.push_back({id});
    return all;
}

// A receiver of forwarded messages: a view, a wizard page or a dialog, subscribed to every
// message unless a test says otherwise.
class RecordingClient : public fw::qt::FrameClient {
public:
    std::vector<fw::qt::FrameSubscription> FrameMessages() const override { return takes; }
    intptr_t OnFrameMessage(const fw::Message& message) override {
        ids.push_back(message.id);
        if (onMessage)
            onMessage(message);
        return answer;
    }
    bool MovesTheMachine() const override { return moving; }
    intptr_t answer = 0; // what the client answers every message with
    bool moving = false; // the client drives the machine through a move
    std::vector<fw::qt::FrameSubscription> takes = EveryMessage();
    std::vector<uint32_t> ids;
    std::function<void(const fw::Message&)> onMessage;
};

class RecordingView : public QWidget, public RecordingClient, public CDocumentView {
public:
    void OnUpdate(CDocumentView*, int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

class FrameFixture : public ::testing::Test {
protected:
    FrameFixture() : m_scope(MakeContext()) {
        appData.LoadRegistry(settings);
        appData.SetDefFilePath(std::string());
    }

    // The frame, made on first use so a test can change the settings first.
    CMainFrame& Frame() {
        if (!m_frame)
            m_frame = std::make_unique<CMainFrame>(appData, doc, equipment);
        return *m_frame;
    }
    // Closes and destroys the frame; the switches go back into appData.
    void DestroyFrame() { m_frame.reset(); }
    void SaveSettings() { appData.SaveRegistry(settings); }

    // Registers a recording view for the command and hands out the last one it made.
    void RegisterRecordingView(unsigned id) {
        Frame().RegisterView(id, [this, id](COrvaneDoc&) {
            auto* view = new RecordingView;
            if (const auto w = watch.find(id); w != watch.end())
                view->onMessage = w->second;
            views[id] = view;
            ++made[id];
            return view;
        });
    }

    bool Enabled(unsigned id) { return Frame().Commands().Query(id).Enabled(); }

    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    fw::MemorySettingsStore settings;
    CAppData appData;
    COrvaneDoc doc;
    CEquipmentMgr* equipment = nullptr;
    std::map<unsigned, RecordingView*> views;
    std::map<unsigned, int> made;
    // What a recording view does with each message, set on the view when the frame makes it.
    std::map<unsigned, std::function<void(const fw::Message&)>> watch;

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
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace shell_test
