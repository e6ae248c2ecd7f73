#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the command line asks before any window exists: the help and version texts, and whether
// there is a display to show the windows on, so neither needs one.
class CStartupOptions {
public:
    static constexpr const char* kVersion = "1.0";

    using Environment = std::function<const char*(const char*)>;

    // The exit status when the program ends here (help, version, no display), with what to print
    // in out or err; nothing when the program goes on to start its windows.
    static std::optional<int> Check(const std::vector<std::string>& args, const Environment& env,
                                    std::string& out, std::string& err);
};
