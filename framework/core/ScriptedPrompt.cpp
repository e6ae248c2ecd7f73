/*
 * A test prompt that records every question, input prompt and wait text under one mutex and
 * answers from queues filled beforehand with QueueAnswer, QueueInput and AbortInPause. The wait
 * windows it hands out hold a reference to it and write their texts back through AddWaitText, so
 * the prompt must outlive them. The readers return copies taken under the lock, so a test can read
 * them while other threads still ask.
 */
#include "framework/core/ScriptedPrompt.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MessageBoxStyle.h"

namespace fw {

class ScriptedWait : public WaitWindow {
public:
    // The first shown text is recorded at construction.
    ScriptedWait(ScriptedPrompt& owner, const std::string& text) : m_owner(owner) { m_owner.AddWaitText(text); }
    void SetText(const std::string& text) override { m_owner.AddWaitText(text); }

private:
    ScriptedPrompt& m_owner;
};

class ScriptedAbortableWait : public AbortableWait {
public:
    ScriptedAbortableWait(ScriptedPrompt& owner, const std::string& text) : m_owner(owner) {
        // AddWaitText takes the mutex itself, so it must run before the lock below; std::mutex is
        // not recursive and taking it twice would deadlock.
        m_owner.AddWaitText(text);
        std::lock_guard lock(m_owner.m_mutex);
        // The count is copied once, so a later AbortInPause only affects waits shown after it.
        m_abortIn = m_owner.m_abortInPause;
    }
    void SetText(const std::string& text) override { m_owner.AddWaitText(text); }
    bool Pause(unsigned ms) override {
        Context().clock->SleepMs(ms);
        // Pauses count from 1: with AbortInPause(3) the first two return false, the third true,
        // and the fourth on return false again; with 0 nothing ever matches.
        return ++m_pauses == m_abortIn;
    }

private:
    ScriptedPrompt& m_owner;
    int m_abortIn = 0;
    int m_pauses = 0;
};

int ScriptedPrompt::Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) {
    std::lock_guard lock(m_mutex);
    // The call is recorded even when no answer is queued.
    m_calls.push_back({text, title, style, helpId});
    if (m_answers.empty())
        return MessageBoxDefaultButton(style);
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

bool ScriptedPrompt::Input(const std::string& prompt, std::string& value) {
    std::lock_guard lock(m_mutex);
    m_inputPrompts.push_back(prompt);
    if (m_inputs.empty())
        return false;
    // A queued nullopt is consumed and answers Cancel like an empty queue, leaving value
    // unchanged.
    std::optional<std::string> answer = m_inputs.front();
    m_inputs.pop_front();
    if (!answer)
        return false;
    value = *answer;
    return true;
}

std::unique_ptr<WaitWindow> ScriptedPrompt::ShowWait(const std::string& text) {
    return std::make_unique<ScriptedWait>(*this, text);
}

std::unique_ptr<AbortableWait> ScriptedPrompt::ShowAbortableWait(const std::string& text) {
    return std::make_unique<ScriptedAbortableWait>(*this, text);
}

void ScriptedPrompt::AbortInPause(int n) {
    std::lock_guard lock(m_mutex);
    m_abortInPause = n;
}

void ScriptedPrompt::AddWaitText(const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_waitTexts.push_back(text);
}

void ScriptedPrompt::QueueAnswer(int buttonId) {
    std::lock_guard lock(m_mutex);
    m_answers.push_back(buttonId);
}

void ScriptedPrompt::QueueInput(std::optional<std::string> value) {
    std::lock_guard lock(m_mutex);
    m_inputs.push_back(std::move(value));
}

std::vector<ScriptedPrompt::Call> ScriptedPrompt::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<std::string> ScriptedPrompt::Texts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const Call& call : m_calls)
        texts.push_back(call.text);
    return texts;
}

std::vector<std::string> ScriptedPrompt::InputPrompts() const {
    std::lock_guard lock(m_mutex);
    return m_inputPrompts;
}

std::vector<std::string> ScriptedPrompt::WaitTexts() const {
    std::lock_guard lock(m_mutex);
    return m_waitTexts;
}

void ScriptedPrompt::Clear() {
    std::lock_guard lock(m_mutex);
    m_answers.clear();
    m_inputs.clear();
    m_calls.clear();
    m_inputPrompts.clear();
    m_waitTexts.clear();
    // Clear also resets the scripted Abort to never.
    m_abortInPause = 0;
}

} // namespace fw
