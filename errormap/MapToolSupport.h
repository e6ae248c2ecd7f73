#pragma once

#include "framework/core/MessageBoxStyle.h"

#include <string>

class CCMMCtrl;
class CMapComponent;

// The component server of the Brenmoor controller's maps, as the operator is told of it.
inline constexpr const char* kBrenmoorMapServer = "BrenmoorVolcomp";

// The controller the equipment manager has connected, or none.
CCMMCtrl* ConnectedController();

// Tells the operator why a map tool stopped; the tool returns what this returns (0, not done).
int RefuseMapTool(const std::string& text, unsigned icon = fw::MB_ICONHAND);

// As RefuseMapTool: what failed and, in the component's own words, why.
int MapComponentFailed(const std::string& what, const CMapComponent& component);
