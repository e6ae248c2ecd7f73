#pragma once

#include "framework/core/Prompt.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// A prompt for tests: records every question and answers from queues (the default button, or a
// cancelled input, once a queue is empty).
class ScriptedPrompt : public Prompt {
public:
    struct Call {
        std::string text;
        std::string title;
        unsigned style = 0;
        unsigned helpId = 0;
    };

    int Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) override;
    bool Input(const std::string& prompt, std::string& value) override;
    std::unique_ptr<WaitWindow> ShowWait(const std::string& text) override;
    // Its pauses sleep on the context's clock; the operator presses Abort as scripted.
    std::unique_ptr<AbortableWait> ShowAbortableWait(const std::string& text) override;

    void QueueAnswer(int buttonId);
    // The operator presses Abort during the n-th pause of the next wait with an Abort button (and
    // each later one); 0: never.
    void AbortInPause(int n);
    // nullopt answers Cancel.
    void QueueInput(std::optional<std::string> value);

    std::vector<Call> Calls() const;
    // The text of every call, in order.
    std::vector<std::string> Texts() const;
    std::vector<std::string> InputPrompts() const;
    // Every text a wait window showed, in order.
    std::vector<std::string> WaitTexts() const;
    void Clear();

private:
    friend class ScriptedWait;
    friend class ScriptedAbortableWait;
    void AddWaitText(const std::string& text);

    mutable std::mutex m_mutex;
    std::deque<int> m_answers;
    std::deque<std::optional<std::string>> m_inputs;
    std::vector<Call> m_calls;
    std::vector<std::string> m_inputPrompts;
    std::vector<std::string> m_waitTexts;
    int m_abortInPause = 0;
};

} // namespace fw
