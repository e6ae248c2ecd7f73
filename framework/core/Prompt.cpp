/*
 * Headless answers to the program's prompts, written to standard error one line per text; a
 * wrapper that turns any wait window into one with an Abort button that is never pressed; and the
 * MessageBox helpers that route through the application context's prompt.
 */
#include "framework/core/Prompt.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/StringTable.h"

#include <cstdio>
#include <mutex>

namespace fw {

namespace {

// Serialises writes from several threads so their lines do not interleave.
std::mutex g_stderrMutex;

void ToStderr(const std::string& prefix, const std::string& text) {
    std::lock_guard lock(g_stderrMutex);
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), text.c_str());
}

class HeadlessWait : public WaitWindow {
public:
    // Every text a headless wait shows, at construction and on each change, becomes its own line.
    explicit HeadlessWait(const std::string& text) { ToStderr("Orvane (wait): ", text); }
    void SetText(const std::string& text) override { ToStderr("Orvane (wait): ", text); }
};

// A prompt's plain wait window standing in for one with an Abort button.
class PlainWait : public AbortableWait {
public:
    explicit PlainWait(std::unique_ptr<WaitWindow> inner) : m_inner(std::move(inner)) {}
    void SetText(const std::string& text) override {
        if (m_inner)
            m_inner->SetText(text);
    }
    // Sleeps on the context's clock instead of letting windows run, so the pause follows whatever
    // clock the context holds; Abort is never reported.
    bool Pause(unsigned ms) override {
        Context().clock->SleepMs(ms);
        return false;
    }

private:
    std::unique_ptr<WaitWindow> m_inner;
};

} // namespace

std::unique_ptr<AbortableWait> PlainAbortableWait(std::unique_ptr<WaitWindow> window) {
    return std::make_unique<PlainWait>(std::move(window));
}

int HeadlessPrompt::Ask(const std::string& text, const std::string& title, unsigned style, unsigned) {
    ToStderr((title.empty() ? std::string("Orvane") : title) + ": ", text);
    // Without an operator the answer is always the style's default button.
    return MessageBoxDefaultButton(style);
}

// value is left untouched, since cancelling is the only answer given here.
bool HeadlessPrompt::Input(const std::string& prompt, std::string&) {
    ToStderr("Orvane (input cancelled): ", prompt);
    return false;
}

std::unique_ptr<WaitWindow> HeadlessPrompt::ShowWait(const std::string& text) {
    return std::make_unique<HeadlessWait>(text);
}

int MessageBox(const std::string& text, unsigned style, unsigned helpId) {
    return Context().prompt->Ask(text, std::string(), style, helpId);
}

// An unknown id loads an empty text, so the box shows nothing.
int MessageBox(unsigned stringId, unsigned style, unsigned helpId) {
    return MessageBox(LoadString(stringId), style, helpId);
}

} // namespace fw
