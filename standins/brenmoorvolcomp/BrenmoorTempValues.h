#pragma once

#include "standins/volcompcommon/StandinObject.h"

#include <array>

// "BrenmoorVolcomp.TempValues": the thermal-value table of one axis for the Brenmoor controller,
// a temperature per error kind (0 linear .. 5 yaw) and sensor (1..32), set with SetValue and read
// back with Value.
class BrenmoorTempValues : public StandinObject {
public:
    static constexpr const char* kProgId = "BrenmoorVolcomp.TempValues";
    static constexpr int kKinds = 6;
    static constexpr int kSensors = 32;

    BrenmoorTempValues(fw::ComponentHost& host, const StandinScript& script);

    double Value(int kind, int sensor) const { return m_values[kind][sensor - 1]; }

private:
    bool Index(fw::DispatchCall& c, int16_t& kind, int16_t& sensor, fw::ComResult& result);

    std::array<std::array<double, kSensors>, kKinds> m_values{};
};
