/*
 * Hands the program name, the help text and the version to the framework's start-up check, which
 * decides from the arguments and the environment whether the program ends before any window opens.
 */
#include "shell/StartupOptions.h"

#include "framework/core/ProgramStart.h"

namespace {

// Only describes the options; fw::ProgramStart::Check interprets them.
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

} // namespace

std::optional<int> CStartupOptions::Check(const std::vector<std::string>& args, const Environment& env,
                                          std::string& out, std::string& err) {
    // The exit status and the out and err texts come straight from the framework.
    return fw::ProgramStart::Check({"Orvane", kHelp, kVersion}, args, env, out, err);
}
