/*
 * Creates one temporary home per process under TMPDIR, or /tmp when it is unset or empty, and
 * points HOME and the XDG variables into it. The whole tree is removed at exit. MakeTempFolder and
 * FreshHome build on the stored path, so UseFreshHome must run first. ScopedWorkingFolder changes
 * the working folder and restores it when the object ends.
 */
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

namespace {

std::string g_home;

// remove deletes both files and empty folders.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    return remove(path);
}

void RemoveHome() {
    // FTW_DEPTH visits a folder's contents before the folder, so each folder is already empty when
    // it is removed. FTW_PHYS removes a symbolic link itself, never its target. 16 caps the
    // descriptors nftw keeps open.
    if (!g_home.empty())
        nftw(g_home.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void MakeDir(const std::string& path, mode_t mode) {
    if (mkdir(path.c_str(), mode) != 0)
        throw std::runtime_error("cannot create " + path);
}

} // namespace

void UseFreshHome() {
    const char* tmp = getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvane-test-XXXXXX";
    // mkdtemp replaces the six X's in place, which is why it gets the string's own buffer.
    if (!mkdtemp(base.data()))
        throw std::runtime_error("cannot create a test home");
    g_home = base;
    setenv("HOME", g_home.c_str(), 1);
    const std::string config = g_home + "/.config";
    const std::string cache = g_home + "/.cache";
    const std::string data = g_home + "/.local/share";
    const std::string state = g_home + "/.local/state";
    const std::string runtime = g_home + "/run";
    MakeDir(config, 0700);
    MakeDir(cache, 0700);
    MakeDir(g_home + "/.local", 0700);
    MakeDir(data, 0700);
    MakeDir(state, 0700);
    MakeDir(runtime, 0700);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // The search lists hold only the test folders, so lookups of system-wide config and data also
    // stay inside the test home.
    setenv("XDG_CONFIG_DIRS", config.c_str(), 1);
    setenv("XDG_DATA_DIRS", data.c_str(), 1);
    // Registered only after every folder exists; it runs when the process ends through exit or a
    // return from main.
    std::atexit(RemoveHome);
}

std::string FreshHome() {
    return g_home;
}

std::string MakeTempFolder(const std::string& prefix) {
    std::string path = g_home + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(path.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return path;
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::string& folder) {
    // With a null buffer, getcwd allocates one of the needed size; it is freed once copied.
    char* before = getcwd(nullptr, 0);
    if (!before)
        throw std::runtime_error(std::string("cannot read the working folder: ") + std::strerror(errno));
    m_previous = before;
    free(before);
    if (chdir(folder.c_str()) != 0)
        throw std::runtime_error("cannot enter " + folder + ": " + std::strerror(errno));
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
    // A destructor must not throw, so a failed return adds a failure and lets the test go on.
    if (chdir(m_previous.c_str()) != 0)
        ADD_FAILURE() << "cannot go back to " << m_previous << ": " << std::strerror(errno);
}

} // namespace testing_support
