#pragma once

#include "standins/cmmcontroller/LineFaults.h"

#include <string>
#include <utility>
#include <vector>

namespace cmm_standin {

// The command line of CmmControllerStandin: which controller it plays, where it puts a link to its
// line (so that the "Ports" mapping can name one path across runs), where its log, configuration
// and files are, how fast its time runs and which faults it injects.
struct StandinOptions {
    enum class Kind { Kavor, Brenmoor };
    Kind kind = Kind::Kavor;
    std::string link;   // empty: no link
    std::string log;    // empty: none; else every command, answer and fault, written as they happen
    std::string config; // empty: <files>/machine.cfg when there is one, else the defaults
    std::string folder; // empty: $ORVANE_STANDIN_DIR, else ~/.config/Trelmark/Standins
    int port = 5;       // the controller's files lie in <folder>/COM<port>
    double timeScale = 1.0;
    int positionWriteDelayMs = 0; // each write of the machine's position takes this long (a busy disk)
    std::vector<std::pair<CLineFaults::Kind, std::string>> faults;

    static constexpr const char* kUsage =
        "usage: CmmControllerStandin kavor|brenmoor [--link PATH] [--log PATH] [--config FILE]\n"
        "           [--folder DIR] [--port N] [--time-scale F] [--position-write-delay MS]\n"
        "           [--timeout-at WHEN] [--late-at WHEN[:MS]] [--garble-at WHEN]\n"
        "           [--drop-line-at WHEN[:MS]] [--machine-error-at WHEN]\n"
        "  WHEN is N (the N-th command) or COMMAND#N (the N-th of that command, e.g. GETPOS#3, STATUS#10)\n";
    // args without the program name; false with the reason in error.
    static bool Parse(const std::vector<std::string>& args, StandinOptions& options, std::string& error);
};

} // namespace cmm_standin
