#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fw {
class SettingsStore;
}

// What the program's message box shows and answers for one style: its buttons with their texts,
// the default and the Esc button, the key under which a remembered answer is kept, and the
// countdown of a box that answers by itself. Plain C++, so the rules are tested without a display.
class CMessageBoxRules {
public:
    struct Button {
        int id;
        unsigned textId; // string-table number of the button's text
    };

    // What a countdown second does to the box.
    enum class Tick { Continue, Enable, End };

    static constexpr const char* kAppName = "Orvane";
    static constexpr const char* kSection = "MsgBoxes";
    static constexpr const char* kUnknownError = "Unknown Error Occurred";

    explicit CMessageBoxRules(unsigned style);

    const std::vector<Button>& Buttons() const { return m_buttons; }
    bool HasButton(int id) const;
    // Index into Buttons() of the button that Enter presses.
    size_t DefaultIndex() const { return m_defaultIndex; }
    // The button that Esc, Ctrl+Break and the close box press (No for a plain Yes/No question), or -1
    // when nothing cancels the box.
    int CancelId() const { return m_cancelId; }
    // The string-table number of the check box text, or 0 when the box has none.
    unsigned CheckBoxTextId() const;

    // The settings value name under which the answer of this message is remembered: the help id
    // when there is one (messages sharing a help id share the answer), else a hash of the whole text.
    static std::string MessageKey(const std::string& text, unsigned helpId);
    // The key older versions used for messages without a help id: a weighted character sum, which
    // gives different texts the same key.
    static std::string LegacyKey(const std::string& text);

    // The answer remembered for this message, when the box has a check box and one was stored.
    // The old sum key counts only when its answer is a button of this box.
    std::optional<int> RememberedAnswer(const fw::SettingsStore& settings, const std::string& text,
                                        unsigned helpId) const;
    static void StoreAnswer(fw::SettingsStore& settings, const std::string& text, unsigned helpId,
                            int answer);

    // A button's text while a countdown runs: "&OK = 2".
    static std::string CountdownText(const std::string& text, unsigned seconds);
    // One second of a countdown: seconds goes down by one; at 0 a box with disabled buttons is
    // enabled and waits, any other ends with its default button.
    static Tick CountDown(unsigned& seconds, bool buttonsDisabled);

    // The text and title a box shows for what it was given.
    static std::string ShownText(const std::string& text);
    static std::string ShownTitle(const std::string& title);

private:
    unsigned m_style;
    std::vector<Button> m_buttons;
    size_t m_defaultIndex = 0;
    int m_cancelId = -1;
};
