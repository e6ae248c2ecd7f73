#pragma once

#include <string>

// The title of a laser monitor's environment panel. The values of the offline laser and of a laser
// that a stand-in answers for are simulated (the offline laser's pressure is a vacuum's), so the
// panel says so and nobody takes them for the room's conditions.
inline std::string EnvironmentTitle(bool simulated) {
    return simulated ? "Environment (simulated)" : "Environment";
}
