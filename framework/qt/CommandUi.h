#pragma once

namespace fw::qt {

// What an update handler says about one command: enabled, checked, shown as a radio item.
// A command that no handler claims stays disabled.
class CommandUi {
public:
    explicit CommandUi(unsigned id) : m_id(id) {}

    unsigned Id() const { return m_id; }
    void Enable(bool on = true) { m_enabled = on; }
    void SetCheck(bool on = true) { m_checked = on; }
    void SetRadio(bool on = true) {
        m_checked = on;
        m_radio = true;
    }
    bool Enabled() const { return m_enabled; }
    bool Checked() const { return m_checked; }
    bool Radio() const { return m_radio; }

private:
    unsigned m_id;
    bool m_enabled = false;
    bool m_checked = false;
    bool m_radio = false;
};

} // namespace fw::qt
