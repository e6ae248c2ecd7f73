/*
 * Works out the program's folders from the environment and the user database, and moves names
 * between the records' Latin-1 text and the file system's UTF-8 bytes. The folder functions build
 * on Home, ConfigHome and CacheHome through Join; PrivateFolder and TempFolder hand their folders
 * to OwnFolder::Make, which makes them and keeps them private. IsSafeComponent tests a name as one
 * path component and SafeComponent rewrites one into such a name. RecordName and JoinRecordName
 * accept a Latin-1 name only when it passes that test, then convert it with FromLatin1.
 * DisplayText goes the other way through ToLatin1.
 */
#include "framework/core/Paths.h"

#include "framework/core/OwnFolder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw::Paths {

namespace {

// An unset variable and an empty one both give empty, so callers fall back in either case.
std::string Env(const char* name) {
    const char* v = getenv(name);
    return v ? std::string(v) : std::string();
}

// "a/b" gives "a", "/a" gives "/", "a" gives ".", and "a/b/" gives "a/b".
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

} // namespace

// HOME first, then the password database entry for the real user, then "/".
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

std::string DataFolder() {
    return Join(Home(), "Orvane");
}
std::string LogFolder() {
    return Join(DataFolder(), "Log Files");
}
std::string TemplateFolder() {
    return Join(DataFolder(), "Calibration Templates");
}
std::string LaserConfigFolder() {
    return Join(DataFolder(), "Laser Config Files");
}

std::string PrivateFolder(std::string* error) {
    // The runtime folder is used only when it exists as a folder; otherwise the cache folder's
    // "Orvane/run" is used.
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    // Something planted in the runtime folder is refused, never passed over for the cache folder.
    if (!runtime.empty() && IsFolder(runtime))
        return OwnFolder::Make(runtime, {"Orvane"}, error);
    return OwnFolder::Make(CacheHome(), {"Orvane", "run"}, error);
}

std::string TempFolder(std::string* error) {
    return OwnFolder::Make(CacheHome(), {"Orvane"}, error);
}

// An executable at "/opt/x/bin/app" has the folder "/opt/x/bin", whose parent gives
// "/opt/x/share".
std::string ProgramFiles() {
    return Join(DirName(ExecutableFolder()), "share");
}

std::string WindowsFolder() {
    return Join(ConfigHome(), "Orvane");
}

std::string ExecutableFolder() {
    char buf[PATH_MAX];
    // readlink writes no terminating NUL, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    return DirName(buf);
}

std::string ModuleFolder(const void* addressInModule) {
    Dl_info info{};
    // realpath resolves links in the library's recorded name, so the folder is that of the real
    // file; when it fails, the name as recorded is used.
    if (dladdr(addressInModule, &info) && info.dli_fname && *info.dli_fname) {
        char real[PATH_MAX];
        if (realpath(info.dli_fname, real))
            return DirName(real);
        return DirName(info.dli_fname);
    }
    return ExecutableFolder();
}

// Join("a/", "/b") and Join("a", "b") both give "a/b"; an empty side gives the other unchanged.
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
    // Parents are made first, recursively; the recursion stops at "/" or ".", whose DirName is
    // themselves.
    if (parent != path && !IsFolder(parent) && !MakeFolders(parent, mode, error))
        return false;
    // EEXIST is accepted because the name may have appeared meanwhile; the check below decides
    // whether it is a folder.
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
    // Any ".." inside is refused too, so "a..b" fails.
    if (name.find("..") != std::string_view::npos)
        return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

// "a..b" gives "a__b"; name and safe have the same length, so each position is tested on the
// original text.
std::string SafeComponent(std::string_view name) {
    std::string safe(name);
    for (size_t i = 0; i < safe.size(); ++i) {
        const auto u = static_cast<unsigned char>(name[i]);
        const bool dotOfTwo =
            name[i] == '.' && ((i > 0 && name[i - 1] == '.') || (i + 1 < name.size() && name[i + 1] == '.'));
        if (name[i] == '/' || name[i] == '\\' || u < 0x20 || u == 0x7F || dotOfTwo)
            safe[i] = '_';
    }
    // A lone "." has no neighbouring dot, so the loop leaves it as it is.
    if (safe == ".")
        safe = "_";
    return safe;
}

std::string Canonical(const std::string& path) {
    if (path.empty())
        return path;
    char real[PATH_MAX];
    if (realpath(path.c_str(), real))
        return real;
    // realpath fails on a path that does not exist; absolute plus lexically_normal turns
    // "/h/./x/../y" into "/h/y" without resolving links, and a failing absolute leaves the path
    // unchanged.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

std::string DisplayText(std::string_view path, size_t maxChars) {
    std::string text = ToLatin1(path);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    // Below 8 nothing is cut. With maxChars 20, head is 17/3 = 5 and tail is 12, so 5 + 3 + 12 =
    // 20.
    if (maxChars < 8 || text.size() <= maxChars)
        return text;
    // The start says where, the end which file: both stay.
    const size_t head = (maxChars - 3) / 3;
    const size_t tail = maxChars - 3 - head;
    return text.substr(0, head) + "..." + text.substr(text.size() - tail);
}

std::string FromLatin1(std::string_view latin1) {
    std::string utf8;
    utf8.reserve(latin1.size());
    for (char c : latin1) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            utf8 += c;
        } else {
            // Bytes 0x80 to 0xFF give lead byte C2 or C3; 0xE9 becomes C3 A9.
            utf8 += char(0xC0 | (u >> 6));
            utf8 += char(0x80 | (u & 0x3F));
        }
    }
    return utf8;
}

std::string ToLatin1(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto u = static_cast<unsigned char>(utf8[i]);
        if (u < 0x80) {
            latin1 += char(u);
            ++i;
            continue;
        }
        // A stray continuation byte (80 to BF) gets length 1 and is marked invalid below.
        int length = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : u >= 0xC0 ? 2 : 1;
        unsigned code = length == 2 ? (u & 0x1F) : length == 3 ? (u & 0x0F) : (u & 0x07);
        // A sequence cut off by the end of the text is invalid.
        bool valid = length > 1 && i + size_t(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // An overlong form (C0 AF for "/") is no UTF-8: it would let a "/" or a NUL through.
        static constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= kLeast[length];
        // An invalid sequence uses up only its first byte, so the bytes after it are decoded
        // afresh.
        if (!valid)
            length = 1;
        // C3 A9 decodes to 0xE9 and becomes one byte; a code above 0xFF becomes "?".
        latin1 += valid && code <= 0xFF ? char(code) : '?';
        i += size_t(length);
    }
    return latin1;
}

std::string JoinRecordName(std::string_view folder, std::string_view latin1Name) {
    const std::string name = RecordName(latin1Name);
    // A refused name gives empty rather than the folder alone.
    return name.empty() ? name : Join(folder, name);
}

std::string RecordName(std::string_view latin1Name) {
    return IsSafeComponent(latin1Name) ? FromLatin1(latin1Name) : std::string();
}

} // namespace fw::Paths
