#pragma once

#include "standins/volcompcommon/StandinScript.h"
#include "standins/vtxapp/StandinStateFile.h"

#include <array>
#include <mutex>
#include <string>
#include <vector>

// The simulated Ventrix measuring software behind the VTXAPP stand-in objects: its state lies in
// "vtxapp.ini" of the stand-in folder (key = value lines, read afresh at every use, so a test or a
// demonstration changes it between calls), what the bridge changes is logged to "vtxapp.log".
class VtxMachine {
public:
    explicit VtxMachine(const std::string& storePath);

    std::string Get(const std::string& key, const std::string& def) const;
    void Set(const std::string& key, const std::string& value);
    std::array<double, 3> GetPoint(const std::string& key) const;
    void SetPoint(const std::string& key, const std::array<double, 3>& p);
    std::vector<std::string> GetList(const std::string& key, const std::string& def) const;
    void SetList(const std::string& key, const std::vector<std::string>& items);

    void Log(const std::string& line);
    // "VTXAPP.<object>.<member id>" named in the failure list.
    bool Fails(const std::string& object, int member) const;
    bool FailsCreation(const std::string& progId) const { return m_script.Fails(progId); }

    // Shortest C-locale text of a number, as the log and the state file hold it.
    static std::string Number(double v);

private:
    std::string Path(const char* name) const;

    StandinScript m_script;
    StandinStateFile m_state;
    std::mutex m_logMutex;
};
