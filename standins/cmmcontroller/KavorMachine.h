#pragma once

#include "standins/cmmcontroller/MachineModel.h"

#include <map>
#include <mutex>
#include <string>

namespace cmm_standin {

// The Kavor controller's command language on top of the machine model: every command the Kavor
// drivers send gets the answer the controller gives (its reply lines and the "%" prompt; the status
// byte its status word; clear errors, E-stop and the communication modes nothing), and any other
// command the controller's error line. The constants and the compensation map it holds are the
// files in its folder, where the map components put what the program downloads.
class CKavorMachine {
public:
    // folder: the controller's files (CONSTANTS.DAT, VOLCOMP.CMP); empty: none.
    CKavorMachine(CMachineModel& machine, std::string folder);

    // The bytes to answer with; empty for none.
    std::string Answer(const std::string& command);
    // Lines the controller sends on its own (a servo error report), once each; empty when none.
    std::string Unsolicited();

private:
    std::string Text(const std::string& command);
    std::string Reply(std::initializer_list<std::string> lines) const;
    std::string Error(const std::string& why) const;
    std::string Constants() const;
    std::string Status();

    CMachineModel& m_machine;
    const std::string m_folder;
    std::mutex m_mutex;
    bool m_tempEnabled = false;
    bool m_volComp = true;
    std::string m_wkppar[3] = {"20", "0.0000115", "20"};
    std::string m_probePin = "1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,9.0,10.0,11.0,12.0,13.0, STAR 1";
    std::string m_moveExtras = "1.0,2.0,3.0";
    std::map<std::string, std::string> m_parameters;
    bool m_errorReported = false;
};

} // namespace cmm_standin
