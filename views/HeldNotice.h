#pragma once

#include "framework/core/Prompt.h"

#include <string>

// Holds back the plain notices (a box with only an OK button) that code run by a view puts to the
// operator while it is installed, so the view can show them once it has painted; questions still
// reach the operator at once. Installed in the application context for its lifetime.
class CHeldNotice : public fw::Prompt {
public:
    CHeldNotice();
    ~CHeldNotice() override;
    CHeldNotice(const CHeldNotice&) = delete;
    CHeldNotice& operator=(const CHeldNotice&) = delete;

    int Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) override;
    bool Input(const std::string& prompt, std::string& value) override;
    std::unique_ptr<fw::WaitWindow> ShowWait(const std::string& text) override;
    std::unique_ptr<fw::AbortableWait> ShowAbortableWait(const std::string& text) override;

    // The first notice held, empty when none came; its style.
    const std::string& Text() const { return m_text; }
    unsigned Style() const { return m_style; }

private:
    fw::Prompt* m_previous = nullptr;
    std::string m_text;
    unsigned m_style = 0;
};
