/*
 * Lends the controller's port. The constructor records the port, and Begin disconnects and marks
 * the loan. End reconnects on the recorded port and registers the main window again, and the
 * destructor calls End so the loan closes on any way out.
 */
#include "errormap/PortLoan.h"

#include "cmm/CMMCtrl.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

CPortLoan::CPortLoan(CCMMCtrl& cmm) : m_cmm(cmm), m_port(cmm.IsConnected()) {}

CPortLoan::~CPortLoan() {
    End();
}

bool CPortLoan::Begin() {
    if (m_cmm.Disconnect() == CMM_OFFLINE) {
        m_lent = true;
        return true;
    }
    std::string text = kNotReleased;
    std::string why = m_cmm.GetLastError();
    // Trailing line breaks are trimmed so the driver's text sits directly under kNotReleased.
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r'))
        why.pop_back();
    if (!why.empty())
        text += "\n" + why;
    // A driver that closed its port all the same is connected again, as before the command.
    if (m_port != 0 && m_cmm.IsConnected() == 0)
        m_lent = true;
    // Reconnects before the message is shown, and only when the loan was marked.
    End();
    fw::MessageBox(text, fw::MB_ICONHAND);
    return false;
}

void CPortLoan::End() {
    if (!m_lent)
        return;
    // Cleared first so a second End or the destructor does not connect again.
    m_lent = false;
    const bool connected = m_cmm.Connect(m_port) == CMM_ONLINE;
    m_cmm.regWndNotify(fw::Context().mainWindow);
    // The main window was registered even when connecting failed.
    if (!connected)
        fw::MessageBox(fw::Format("The CMM could not be connected again on port %u.\nUse the Equipment "
                                  "manager to connect to the machine!",
                                  m_port),
                       fw::MB_ICONHAND);
}
