#pragma once

#include "standins/tkvolcomp/TkCompMap.h"
#include "standins/volcompcommon/SimulatedController.h"
#include "standins/volcompcommon/StandinObject.h"

#include <memory>

// "TKVolcomp.Volcomp": holds one compensation map (Map), reads and writes it as a ".cmp" file, merges a
// correction line into it, and moves maps and controller files to and from a Kavor controller over the
// simulated port. Failures are reported through its Error object.
class TkVolcomp : public StandinObject {
public:
    static constexpr const char* kProgId = "TKVolcomp.Volcomp";

    TkVolcomp(fw::ComponentHost& host, const StandinScript& script);

private:
    fw::ComResult ReadCompFile(fw::DispatchCall& c);
    fw::ComResult WriteCompFile(fw::DispatchCall& c);
    fw::ComResult MergeMap(fw::DispatchCall& c);
    fw::ComResult DownLoadVolcomp(fw::DispatchCall& c);
    fw::ComResult UpLoadVolComp(fw::DispatchCall& c);
    fw::ComResult DownLoadFileAs(fw::DispatchCall& c, const char* member);
    fw::ComResult TransferConstants(fw::DispatchCall& c, bool toController);

    bool ReadMapFile(const std::string& path, CmpMap& map, std::string& error) const;
    std::string What(const char* member, const std::string& detail = {}) const;

    std::shared_ptr<TkCompMap> m_map;
    SimulatedController m_controller;
};
