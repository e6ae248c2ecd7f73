#include "framework/core/Paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw::Paths {

namespace {

std::string Env(const char* name) {
    const char* v = getenv(name);
    return v ? std::string(v) : std::string();
}

std::string DirName(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string CacheHome() {
    std::string c = Env("XDG_CACHE_HOME");
    return c.empty() ? Join(Home(), ".cache") : c;
}

// A folder only this user may enter: made 0700, refused when it is a link or someone else's.
bool MakePrivate(const std::string& path) {
    if (!MakeFolders(DirName(path)))
        return false;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

} // namespace

std::string Home() {
    std::string h = Env("HOME");
    if (!h.empty())
        return h;
    if (const passwd* pw = getpwuid(getuid()))
        return pw->pw_dir;
    return "/";
}

std::string ConfigHome() {
    std::string c = Env("XDG_CONFIG_HOME");
    return c.empty() ? Join(Home(), ".config") : c;
}

std::string DataFolder() { return Join(Home(), "Orvane"); }
std::string LogFolder() { return Join(DataFolder(), "Log Files"); }
std::string TemplateFolder() { return Join(DataFolder(), "Calibration Templates"); }
std::string LaserConfigFolder() { return Join(DataFolder(), "Laser Config Files"); }

std::string PrivateFolder() {
    std::string runtime = Env("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsFolder(runtime)) {
        std::string p = Join(runtime, "Orvane");
        if (MakePrivate(p))
            return p;
    }
    std::string p = Join(Join(CacheHome(), "Orvane"), "run");
    return MakePrivate(p) ? p : std::string();
}

std::string TempFolder() {
    std::string p = Join(CacheHome(), "Orvane");
    MakeFolders(p);
    return p;
}

std::string ProgramFiles() { return Join(DirName(ExecutableFolder()), "share"); }

std::string WindowsFolder() { return Join(ConfigHome(), "Orvane"); }

std::string ExecutableFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    return DirName(buf);
}

std::string ModuleFolder(const void* addressInModule) {
    Dl_info info{};
    if (dladdr(addressInModule, &info) && info.dli_fname && *info.dli_fname) {
        char real[PATH_MAX];
        if (realpath(info.dli_fname, real))
            return DirName(real);
        return DirName(info.dli_fname);
    }
    return ExecutableFolder();
}

std::string Join(std::string_view a, std::string_view b) {
    if (a.empty())
        return std::string(b);
    if (b.empty())
        return std::string(a);
    std::string out(a);
    if (out.back() == '/' && b.front() == '/')
        out.pop_back();
    else if (out.back() != '/' && b.front() != '/')
        out.push_back('/');
    out.append(b);
    return out;
}

bool MakeFolders(const std::string& path, unsigned mode, int* error) {
    const auto fail = [error](int number) {
        if (error)
            *error = number;
        return false;
    };
    if (path.empty())
        return fail(ENOENT);
    if (IsFolder(path))
        return true;
    std::string parent = DirName(path);
    if (parent != path && !IsFolder(parent) && !MakeFolders(parent, mode, error))
        return false;
    if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
        return fail(errno);
    // Something other than a folder under that name.
    return IsFolder(path) || fail(ENOTDIR);
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsSafeComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find("..") != std::string_view::npos)
        return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

} // namespace fw::Paths
