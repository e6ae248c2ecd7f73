#pragma once

// A fresh home for a benchmark that starts Orvane: settings, data folder and private folder of
// its own, so no run sees the builder's settings and the builder's home stays untouched.
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

inline std::string MakeBenchHome() {
    char home[] = "/tmp/orvane-bench-home-XXXXXX";
    if (!mkdtemp(home))
        return std::string();
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (std::string(home) + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (std::string(home) + "/.cache").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string runtime = std::string(home) + "/run";
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    return home;
}

} // namespace bench
