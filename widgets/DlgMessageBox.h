#pragma once

#include "widgets/MessageBoxRules.h"

#include <QDialog>
#include <QIcon>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

// The program's own message box: built at run time from the message-box style bits and the
// program's own (extra buttons, "don't show again" with a remembered answer, right-aligned buttons,
// no beep); it can count down and press its default button by itself, and the jog box drives it
// through the main frame (next button, press default).
class CDlgMessageBox : public QDialog {
public:
    static constexpr int kCheckBoxId = 19;

    CDlgMessageBox(QWidget* parent, const std::string& text, const std::string& title, unsigned style,
                   unsigned helpId = 0);
    CDlgMessageBox(QWidget* parent, unsigned textId, unsigned titleId, unsigned style, unsigned helpId = 0);
    ~CDlgMessageBox() override;

    void SetStyle(unsigned style) { m_style = style; }
    unsigned GetStyle() const { return m_style; }
    void SetMessage(const std::string& text);
    void SetMessage(unsigned textId);
    const std::string& GetMessage() const { return m_text; }
    // An empty title or the id 0 gives the program's name.
    void SetTitle(const std::string& title);
    void SetTitle(unsigned titleId);
    const std::string& GetTitle() const { return m_title; }
    // An icon of the caller's own in place of the one the style bits choose.
    void SetMessageIcon(const QIcon& icon) { m_icon = icon; }
    QIcon GetMessageIcon() const { return m_icon; }
    // Presses the default button after this many seconds; with disableButtons the box cannot be
    // answered until then and afterwards waits for the operator.
    void SetTimeout(unsigned seconds, bool disableButtons = false);
    unsigned GetTimeoutSeconds() const { return m_timeoutSeconds; }
    bool GetTimeoutDisabled() const { return m_timeoutDisables; }
    // What the help button does with the box's help id; the box stays open.
    void SetHelpHandler(std::function<void(unsigned)> handler) { m_helpHandler = std::move(handler); }

    // The id of the pressed button, or the remembered answer without showing anything.
    int DoModal();
    // Ends the box with this answer, remembering it when the check box is ticked.
    void EndDialog(int result);

    // The jog-box commands the main frame sends: 0x900 moves the default to the next button,
    // 0x901 presses it. Returns false for any other message.
    bool OnMessage(uint32_t message);
    void NextButton();
    void PressDefault();

    // The box's controls once it is built (nullptr before, or when it has no such control).
    QPushButton* Button(int id) const;
    QCheckBox* CheckBox() const { return m_check; }
    int DefaultButtonId() const;

public:
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void InitDialog();
    void OnTick();
    void OnClicked(int id);
    void SetDefaultIndex(size_t index);
    void EnableControls(bool enable);
    bool Locked() const;
    void Cancel();

    std::string m_text;
    std::string m_title;
    unsigned m_style = 0;
    unsigned m_helpId = 0;
    QIcon m_icon;
    unsigned m_timeoutSeconds = 0;
    bool m_timeoutDisables = false;
    std::function<void(unsigned)> m_helpHandler;

    bool m_built = false;
    std::vector<CMessageBoxRules::Button> m_buttonList;
    std::vector<QPushButton*> m_buttons;
    size_t m_default = 0;
    int m_cancelId = -1;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QCheckBox* m_check = nullptr;
    QTimer* m_timer = nullptr;
    bool m_locked = false;
};
