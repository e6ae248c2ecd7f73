#pragma once

#include <memory>
#include <string>

namespace fw {

// A modeless one-line wait window; it closes when the object is destroyed.
class WaitWindow {
public:
    virtual ~WaitWindow() = default;
    virtual void SetText(const std::string& text) = 0;
};

// A wait the operator may end: the wait window with an Abort button (Escape and closing the window
// press it too); it closes when the object is destroyed.
class AbortableWait : public WaitWindow {
public:
    // Lets the program's windows go on for ms (they paint, the button answers), on the thread that
    // showed the window; true once the operator pressed Abort.
    virtual bool Pause(unsigned ms) = 0;
};

// A plain wait window standing in for one with an Abort button: it pauses on the context's clock
// and is never aborted. The window may be null.
std::unique_ptr<AbortableWait> PlainAbortableWait(std::unique_ptr<WaitWindow> window);

// Every question and notice the program puts to the operator goes through this one interface.
// Calls may come from worker threads: the implementation blocks the caller while the box runs
// on the user-interface thread.
class Prompt {
public:
    virtual ~Prompt() = default;

    // The program's message box: returns the id of the pressed button. An empty title means the
    // program's name.
    virtual int Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) = 0;
    // The one-field input dialog: true on OK, with value holding what was typed.
    virtual bool Input(const std::string& prompt, std::string& value) = 0;
    // The one-line wait window, shown until the returned object is destroyed.
    virtual std::unique_ptr<WaitWindow> ShowWait(const std::string& text) = 0;
    // The wait window with an Abort button, shown until the returned object is destroyed. A prompt
    // without one gives its plain wait window, which pauses on the context's clock and is never
    // aborted.
    // Inline, so that the class keeps no key function and libraries that only call a prompt need
    // not link the framework.
    virtual std::unique_ptr<AbortableWait> ShowAbortableWait(const std::string& text) {
        return PlainAbortableWait(ShowWait(text));
    }
};

// For a process without windows: writes every text to standard error and answers the default button;
// an input is cancelled.
class HeadlessPrompt : public Prompt {
public:
    int Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) override;
    bool Input(const std::string& prompt, std::string& value) override;
    std::unique_ptr<WaitWindow> ShowWait(const std::string& text) override;
};

// The message box of the running program (the application context's prompt).
int MessageBox(const std::string& text, unsigned style = 0, unsigned helpId = 0);
int MessageBox(unsigned stringId, unsigned style = 0, unsigned helpId = 0);

} // namespace fw
