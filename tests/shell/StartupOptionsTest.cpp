/*
 * Checks the command line and environment before any window opens. Help and version print to the
 * output and end with status 0. A missing display ends with 1 and a message on the error stream. A
 * usable display or platform gives no status and prints nothing.
 */
#include "shell/StartupOptions.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The status is empty when start-up goes on; out and err are parts expected in the printed texts.
struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::optional<int> status;
    std::string out; // a part of what is printed
    std::string err;
};

} // namespace

TEST(StartupOptions, HelpVersionAndMissingDisplayEndBeforeAnyWindow) {
    // An xcb platform needs DISPLAY even with WAYLAND_DISPLAY set, offscreen needs none, and an
    // empty DISPLAY counts as unset.
    const std::vector<Case> cases = {
        {{"--help"}, {}, 0, "Usage: Orvane [--print] [--] [document.ovd]", ""},
        {{"-h"}, {{"DISPLAY", ":0"}}, 0, "--print, -p", ""},
        {{"--version"}, {}, 0, "Orvane 1.0\n", ""},
        {{"a.ovd", "--version"}, {}, 0, "Orvane 1.0", ""},
        // After "--" a name is a document, even "--help".
        {{"--", "--help"}, {}, 1, "", "no display"},
        {{}, {}, 1, "", "Orvane: there is no display to show its windows on (DISPLAY is not set)"},
        {{"a.ovd"}, {{"DISPLAY", ""}}, 1, "", "no display"},
        {{}, {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, 1, "", "no display"},
        {{}, {{"DISPLAY", ":99"}}, std::nullopt, "", ""},
        {{}, {{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt, "", ""},
        {{}, {{"QT_QPA_PLATFORM", "offscreen"}}, std::nullopt, "", ""},
        {{"-platform", "offscreen"}, {}, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        std::string out, err;
        // The environment is read through this lookup, so a name missing from the case reads as
        // unset.
        auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        const auto status = CStartupOptions::Check(c.args, env, out, err);
        const std::string what = c.args.empty() ? "(no arguments)" : c.args.front();
        EXPECT_EQ(status, c.status) << what;
        // An empty expected part always matches, since find of an empty string gives 0.
        EXPECT_NE(out.find(c.out), std::string::npos) << what << ": " << out;
        EXPECT_NE(err.find(c.err), std::string::npos) << what << ": " << err;
        // When start-up goes on, nothing may be printed.
        if (!c.status) {
            EXPECT_TRUE(out.empty() && err.empty()) << what;
        }
    }
}
