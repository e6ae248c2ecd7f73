#include "tests/common/SystemCallFaults.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_refuseLinks{false};
std::atomic<int> g_linkCalls{0};
std::atomic<int> g_umaskCalls{0};

template <class Fn> Fn Next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int link(const char* from, const char* to) noexcept {
    ++g_linkCalls;
    if (g_refuseLinks) {
        errno = EPERM;
        return -1;
    }
    static const auto next = Next<int (*)(const char*, const char*)>("link");
    return next(from, to);
}

extern "C" mode_t umask(mode_t mask) noexcept {
    ++g_umaskCalls;
    static const auto next = Next<mode_t (*)(mode_t)>("umask");
    return next(mask);
}

namespace testing_support {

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
