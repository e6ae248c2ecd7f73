#pragma once

#include "framework/core/Prompt.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CDlgMessageBox;

// The program's prompt on the user-interface thread: every question becomes the program's own
// message box, owned by the active window (else the main window), and is the open box while it
// runs, so the main frame can hand it the jog-box keys. Worker threads reach it through
// fw::qt::QtPrompt, which calls it on the user-interface thread.
class CMessageBoxPrompt : public fw::Prompt {
public:
    explicit CMessageBoxPrompt(QWidget* mainWindow = nullptr);
    ~CMessageBoxPrompt() override;

    // The window that owns a box when no window is active.
    void SetMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }
    // What a box's help button does with its help id.
    void SetHelpHandler(std::function<void(unsigned)> handler) { m_helpHandler = std::move(handler); }

    // With an owner, an empty text shows nothing and answers 0.
    int Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) override;
    bool Input(const std::string& prompt, std::string& value) override;
    std::unique_ptr<fw::WaitWindow> ShowWait(const std::string& text) override;
    std::unique_ptr<fw::AbortableWait> ShowAbortableWait(const std::string& text) override;

    // The box being shown, or nullptr; a nested box hands this back to the outer one when it ends.
    CDlgMessageBox* OpenBox() const;

private:
    QWidget* Owner() const;

    QPointer<QWidget> m_mainWindow;
    std::function<void(unsigned)> m_helpHandler;
    QPointer<CDlgMessageBox> m_open;
};
