/*
 * Defines link, umask and write with C linkage, so calls made in the test executable reach these
 * first. Each finds the C library's own function through dlsym with RTLD_NEXT and hands the call
 * on, unless a flag set through SystemCallFaults says to fail. Atomics hold the flags and
 * counters. The full folder's path sits behind a mutex, because FillFolder may change it while
 * another thread is inside write.
 */
#include "tests/common/SystemCallFaults.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_refuseLinks{false};
std::atomic<int> g_linkCalls{0};
std::atomic<int> g_umaskCalls{0};
std::atomic<bool> g_folderFull{false};
std::mutex g_fullFolderLock;
std::string g_fullFolder;

// Whether fd is a file directly in the full folder, as /proc names it.
bool InFullFolder(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    // One byte is held back for the terminator that readlink does not write; an fd without a /proc
    // entry counts as outside the folder.
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    const char* slash = std::strrchr(target, '/');
    const std::lock_guard<std::mutex> lock(g_fullFolderLock);
    // Only the part before the last slash is compared, so a subfolder never matches: with folder
    // /h/a, the file /h/a/x gives a prefix of length 4 that equals the folder, but /h/a/b/x gives
    // length 6.
    return slash && size_t(slash - target) == g_fullFolder.size() &&
           g_fullFolder.compare(0, g_fullFolder.size(), target, size_t(slash - target)) == 0;
}

template <class Fn> Fn Next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int link(const char* from, const char* to) noexcept {
    // Refused calls are counted too, because the counter is raised before the check.
    ++g_linkCalls;
    if (g_refuseLinks) {
        errno = EPERM;
        return -1;
    }
    // The static lookup runs once, on the first call, and is reused afterwards.
    static const auto next = Next<int (*)(const char*, const char*)>("link");
    return next(from, to);
}

extern "C" mode_t umask(mode_t mask) noexcept {
    ++g_umaskCalls;
    static const auto next = Next<mode_t (*)(mode_t)>("umask");
    return next(mask);
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    // The flag is tested first, so the readlink in InFullFolder runs only while a folder is set.
    if (g_folderFull && InFullFolder(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return next(fd, data, size);
}

namespace testing_support {

void SystemCallFaults::FillFolder(const std::string& folder) {
    const std::lock_guard<std::mutex> lock(g_fullFolderLock);
    g_fullFolder = folder;
    // An empty folder clears the flag and ends the faults.
    g_folderFull = !folder.empty();
}

void SystemCallFaults::RefuseLinks(bool refuse) {
    g_refuseLinks = refuse;
}

int SystemCallFaults::LinkCalls() {
    return g_linkCalls;
}

int SystemCallFaults::UmaskCalls() {
    return g_umaskCalls;
}

void SystemCallFaults::ResetCounts() {
    g_linkCalls = 0;
    g_umaskCalls = 0;
}

} // namespace testing_support
