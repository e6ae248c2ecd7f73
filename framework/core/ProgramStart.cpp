/*
 * Answers help and version into out with status 0, defers to the window system when -platform is
 * given, and otherwise checks the display environment, writing the no-display message to err with
 * status 1.
 */
#include "framework/core/ProgramStart.h"

namespace fw {

namespace {

// True only for a non-null, non-empty value, so an empty DISPLAY counts as unset.
bool Set(const char* value) {
    return value && *value;
}

} // namespace

std::optional<int> ProgramStart::Check(const Texts& texts, const std::vector<std::string>& args,
                                       const Environment& env, std::string& out, std::string& err) {
    bool platformGiven = false;
    for (const std::string& a : args) {
        // Arguments after "--" belong to the program and are not scanned.
        if (a == "--")
            break;
        if (a == "--help" || a == "-h") {
            out = texts.help;
            return 0;
        }
        if (a == "--version") {
            out = texts.name + " " + texts.version + "\n";
            return 0;
        }
        if (a == "-platform" || a.rfind("-platform=", 0) == 0)
            platformGiven = true;
    }
    if (platformGiven)
        return std::nullopt;
    const std::string platform = env("QT_QPA_PLATFORM") ? env("QT_QPA_PLATFORM") : "";
    const bool x11 = Set(env("DISPLAY"));
    const bool wayland = Set(env("WAYLAND_DISPLAY"));
    bool shown = true;
    // A platform starting "xcb" needs DISPLAY, one starting "wayland" needs WAYLAND_DISPLAY, and
    // any other platform name keeps shown true.
    if (platform.empty())
        shown = x11 || wayland;
    else if (platform.rfind("xcb", 0) == 0)
        shown = x11;
    else if (platform.rfind("wayland", 0) == 0)
        shown = wayland;
    if (shown)
        return std::nullopt;
    err = texts.name +
          ": there is no display to show its windows on (DISPLAY is not set); start it in a desktop "
          "session or under xvfb-run.\n";
    return 1;
}

} // namespace fw
