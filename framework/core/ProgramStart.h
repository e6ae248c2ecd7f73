#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// What the command line of a program with windows asks before any window exists: its help and
// version texts, and whether there is a display to show the windows on, so that neither needs one
// and a program started without a display says so instead of being ended by the window system.
class ProgramStart {
public:
    struct Texts {
        std::string name;    // "Orvane"
        std::string help;    // printed for --help and -h
        std::string version; // "1.0", printed as "<name> <version>" for --version
    };
    using Environment = std::function<const char*(const char*)>;

    // The exit status when the program ends here (help, version, no display), with what to print
    // in out or err; nothing when the program goes on to start its windows.
    static std::optional<int> Check(const Texts& texts, const std::vector<std::string>& args,
                                    const Environment& env, std::string& out, std::string& err);
};

} // namespace fw
