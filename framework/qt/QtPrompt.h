#pragma once

#include "framework/core/Prompt.h"

#include <QObject>

namespace fw::qt {

// Puts every question on the user-interface thread: a caller on another thread is blocked
// while the box (the program's own message box, given as `box`) runs there.
class QtPrompt : public Prompt {
public:
    // Created on the user-interface thread; `box` shows the windows and is only called there.
    explicit QtPrompt(Prompt& box);

    int Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) override;
    bool Input(const std::string& prompt, std::string& value) override;
    std::unique_ptr<WaitWindow> ShowWait(const std::string& text) override;
    // Its pauses run on the user-interface thread, the caller waiting.
    std::unique_ptr<AbortableWait> ShowAbortableWait(const std::string& text) override;

    // Runs f on the user-interface thread and waits for it.
    void OnUiThread(const std::function<void()>& f);

private:
    QObject m_receiver;
    Prompt& m_box;
};

} // namespace fw::qt
