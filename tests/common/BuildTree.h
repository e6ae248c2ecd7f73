#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace testing_support {

// The build tree the running test belongs to: the nearest folder above its executable that holds a
// CMakeCache.txt.
inline const std::filesystem::path& BuildTreeRoot() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe").parent_path();
        for (std::filesystem::path at = exe;; at = at.parent_path()) {
            if (std::filesystem::exists(at / "CMakeCache.txt"))
                return at;
            if (at == at.root_path())
                return exe;
        }
    }();
    return root;
}

// The full name of a path the build gave relative to its tree. The names stay valid for the whole
// run, so callers may keep the pointer as they kept the literal it replaces.
inline const char* InBuildTree(const char* relative) {
    static std::mutex lock;
    static std::map<std::string, std::string> names;
    const std::lock_guard<std::mutex> hold(lock);
    auto [it, added] = names.try_emplace(relative);
    if (added)
        it->second = (BuildTreeRoot() / relative).string();
    return it->second.c_str();
}

} // namespace testing_support
