#pragma once

#include "framework/core/Prompt.h"

// The export program's message boxes: the window system's standard message box with the buttons,
// icon and default button of the style bits, titled with the program's name.
class COrvportMessageBox : public fw::Prompt {
public:
    int Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) override;
    bool Input(const std::string& prompt, std::string& value) override;
    std::unique_ptr<fw::WaitWindow> ShowWait(const std::string& text) override;
};
