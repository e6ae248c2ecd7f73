#pragma once

#include <string>

// Marks a library as a stand-in of a maker's software (its readings are simulated): a driver that
// loads it shows its device as answered by a stand-in wherever the device is shown, so that
// simulated readings never pass for real ones. One line in the stand-in's source defines it.
#define FW_STANDIN_LIBRARY(what)                                                                             \
    extern "C" __attribute__((visibility("default"))) const char* OrvaneStandin() {                          \
        return what;                                                                                         \
    }

namespace fw {

// The entry point FW_STANDIN_LIBRARY defines.
inline constexpr const char* kStandinSymbol = "OrvaneStandin";
// What a device's status text gets when a stand-in answers for it.
inline constexpr const char* kStandinMark = " (stand-in)";

// Whether the loaded library (a dlopen handle) is a stand-in.
bool IsStandinLibrary(void* handle);
// The status text as it is shown: with the mark when a stand-in answers.
std::string MarkedStatus(const std::string& status, bool standin);

} // namespace fw
