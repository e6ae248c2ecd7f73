#pragma once

#include "framework/core/Prompt.h"

#include <QFlags>
#include <Qt>

// The export program's message boxes: the window system's standard message box with the buttons,
// icon and default button of the style bits, titled with the program's name.
class COrvportMessageBox : public fw::Prompt {
public:
    // The title "Orvport" on every window of the program.
    static constexpr const char* kTitle = "Orvport";
    // A dialog frame with title and close button only: window managers decorate a plain dialog with
    // minimise and maximise buttons, which a box that waits for an answer does not want.
    static Qt::WindowFlags WindowFlags() {
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    }

    int Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) override;
    bool Input(const std::string& prompt, std::string& value) override;
    std::unique_ptr<fw::WaitWindow> ShowWait(const std::string& text) override;
};
