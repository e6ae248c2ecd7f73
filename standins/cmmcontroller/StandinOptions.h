#pragma once

#include <string>
#include <vector>

namespace cmm_standin {

// The command line of CmmControllerStandin: which controller it plays and where it puts a link to
// its line, so that the "Ports" mapping can name one path across runs.
struct StandinOptions {
    enum class Kind { Kavor, Brenmoor };
    Kind kind = Kind::Kavor;
    std::string link; // empty: no link
    std::string log;  // empty: none; else the commands received, written there at the end

    static constexpr const char* kUsage =
        "usage: CmmControllerStandin kavor|brenmoor [--link PATH] [--log PATH]\n";
    // args without the program name; false with the reason in error.
    static bool Parse(const std::vector<std::string>& args, StandinOptions& options, std::string& error);
};

} // namespace cmm_standin
