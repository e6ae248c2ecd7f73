#pragma once

#include "standins/cmmcontroller/MachineModel.h"

#include <mutex>
#include <string>

namespace cmm_standin {

// The Brenmoor controller's command language on top of the machine model: each command line the
// Brenmoor driver sends gets the controller's answer (beginning with the command's first two
// characters exchanged), its status string carries the homed, E-stop and busy bits of the model,
// and an unknown command gets the controller's refusal (the exchanged characters and "?").
class CBrenmoorMachine {
public:
    struct Answer {
        std::string line; // without "\n"; empty: none
        // The controller answers only once the machine has finished (homing).
        bool whenIdle = false;
    };

    explicit CBrenmoorMachine(CMachineModel& machine);

    Answer Reply(const std::string& command);
    // The status string of "%D": "D%" and 31 status characters of six bits each.
    std::string StatusText();

private:
    std::string Exchanged(const std::string& command) const;

    CMachineModel& m_machine;
    std::mutex m_mutex;
    int m_speed = 250;
    bool m_volComp = true;
    std::string m_probePin = "0,0,0";
    // The serial number as ">HSE12" wrote it ("M-" and the number, or a text of its own); empty
    // while the configured one stands.
    std::string m_serial;
};

} // namespace cmm_standin
