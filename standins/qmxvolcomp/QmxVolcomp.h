#pragma once

#include "standins/qmxvolcomp/QmxMapFile.h"
#include "standins/volcompcommon/SimulatedController.h"
#include "standins/volcompcommon/StandinObject.h"

#include <array>
#include <optional>

// "QMXVolcomp.Volcomp": converts a TK map into a QMX controller map within the machine limits given
// as TnkLimitsPlus and TnkLimitsMinus, writes it ("QMXCOMP.DAT" layout) and reads the controller's
// map over the simulated port. Failures are reported through its Error object.
class QmxVolcomp : public StandinObject {
public:
    static constexpr const char* kProgId = "QMXVolcomp.Volcomp";

    QmxVolcomp(fw::ComponentHost& host, const StandinScript& script);

private:
    fw::ComResult PutLimits(fw::DispatchCall& c, std::optional<std::array<double, 4>>& limits);

    SimulatedController m_controller;
    std::optional<std::array<double, 4>> m_plus, m_minus;
    std::optional<QmxMapFile> m_map;
};
