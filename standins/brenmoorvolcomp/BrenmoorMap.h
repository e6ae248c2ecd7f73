#pragma once

#include "standins/brenmoorvolcomp/BrenmoorMapFile.h"
#include "standins/volcompcommon/SimulatedController.h"
#include "standins/volcompcommon/StandinObject.h"

#include <optional>

// "BrenmoorVolcomp.BrenmoorMap": converts TK maps to and from the Brenmoor controller's map and moves
// it, the controller's configuration file and the thermal-value tables over the simulated port set in
// CommPort. Every failure is raised as an error (and kept in its Error object).
class BrenmoorMap : public StandinObject {
public:
    static constexpr const char* kProgId = "BrenmoorVolcomp.BrenmoorMap";

    BrenmoorMap(fw::ComponentHost& host, const StandinScript& script);

private:
    fw::ComResult ConvertTnkToBrenmoor(fw::DispatchCall& c);
    fw::ComResult ConvertBrenmoorToTnk(fw::DispatchCall& c);
    fw::ComResult DownLoadBrenmoorMap(fw::DispatchCall& c);
    fw::ComResult UpLoadVolComp(fw::DispatchCall& c);
    fw::ComResult TransferConfigFile(fw::DispatchCall& c, bool toController);
    fw::ComResult DownLoadTempValues(fw::DispatchCall& c);
    std::string What(const char* member, const std::string& detail = {}) const;

    fw::ComponentHost& m_host;
    SimulatedController m_controller;
    int16_t m_port = 0;
    std::optional<BrenmoorMapFile> m_map;
};
