#include "shell/StartupOptions.h"

namespace {

const char kHelp[] =
    "Usage: Orvane [--print] [--] [document.ovd]\n"
    "Calibrates coordinate measuring machines: drives the CMM along each axis while a laser\n"
    "interferometer or an electronic level measures it, computes the volumetric error map and\n"
    "writes the compensation file for the controller.\n"
    "\n"
    "  document.ovd  the calibration document to open\n"
    "  --print, -p   open the document, print it and end\n"
    "  --            what follows is a document, even when its name begins with \"-\"\n"
    "  --help, -h    show this text and end\n"
    "  --version     show the version and end\n";

bool Set(const char* value) {
    return value && *value;
}

} // namespace

std::optional<int> CStartupOptions::Check(const std::vector<std::string>& args, const Environment& env,
                                          std::string& out, std::string& err) {
    bool platformGiven = false;
    for (const std::string& a : args) {
        if (a == "--")
            break;
        if (a == "--help" || a == "-h") {
            out = kHelp;
            return 0;
        }
        if (a == "--version") {
            out = std::string("Orvane ") + kVersion + "\n";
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
    if (platform.empty())
        shown = x11 || wayland;
    else if (platform.rfind("xcb", 0) == 0)
        shown = x11;
    else if (platform.rfind("wayland", 0) == 0)
        shown = wayland;
    if (shown)
        return std::nullopt;
    err = "Orvane: there is no display to show its windows on (DISPLAY is not set); start it in a desktop "
          "session or under xvfb-run.\n";
    return 1;
}
