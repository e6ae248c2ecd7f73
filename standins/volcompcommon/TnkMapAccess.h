#pragma once

#include "framework/core/ComponentHost.h"
#include "standins/volcompcommon/TnkMapData.h"

#include <array>
#include <string>

// Reading and building TK maps and points through their dispatch interfaces, as another component
// sees them.
namespace TnkMapAccess {

// The largest number of increments a converter takes from a map.
constexpr int kMaxIncrements = 100000;

// Reads a map from a "TKVolcomp.Volcomp" (through its Map) or from a "TKVolcomp.CompMap".
bool Read(const fw::DispatchPtr& object, TnkMapData& data, std::string& error);
// X, Y, Z and R of a "TKVolcomp.Point".
bool ReadPoint(const fw::DispatchPtr& point, std::array<double, 4>& xyzr, std::string& error);
// A new "TKVolcomp.CompMap", created through the host, holding the data.
bool Build(fw::ComponentHost& host, const TnkMapData& data, fw::DispatchPtr& map, std::string& error);

} // namespace TnkMapAccess
