#pragma once

#include <string>

class CCMMCtrl;

// The CMM controller's serial port lent to a compensation-map component: the driver gives up the
// port it is connected on, and when the loan ends, on every way out of the command, it connects
// again on the same port and the main window is registered with it again for the jog-box keys.
class CPortLoan {
public:
    explicit CPortLoan(CCMMCtrl& cmm);
    ~CPortLoan();
    CPortLoan(const CPortLoan&) = delete;
    CPortLoan& operator=(const CPortLoan&) = delete;

    // The port the driver is connected on (0: not connected).
    unsigned Port() const { return m_port; }
    // Disconnects the driver; false, the operator told why, when it will not give up its port.
    bool Begin();
    // Connects the driver again (once; the destructor does it for a loan still open).
    void End();

    static constexpr const char* kNotReleased =
        "The CMM driver could not release the controller's port, so nothing was transferred.";

private:
    CCMMCtrl& m_cmm;
    unsigned m_port = 0;
    bool m_lent = false;
};
