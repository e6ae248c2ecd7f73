/*
 * Keeps the registration store as a text file of bracketed keys and name=value lines, with percent
 * escapes for '%', control characters and any character that would end a key or a name. Read hands
 * out a copy of a cache, which is refreshed whenever the file's stamp changes. Update loads the
 * file afresh under an exclusive flock on a sibling lock file, applies the change, writes
 * atomically and then drops the cache. After KeepInMemory the instance serves from its cache only:
 * Update changes memory alone and SetAside refuses.
 */
#include "framework/core/ComponentStore.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

// Serialize writes this first; Parse skips it as a comment line.
constexpr const char* kHeader = "; Component servers registered for this user (regcomp)\n";

// Each '%', control character, DEL and character in specials becomes %XX in uppercase hex: '=' in
// a name becomes %3D and a newline becomes %0A, so every entry stays on one line.
std::string Escape(const std::string& s, const char* specials) {
    std::string out;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (c == '%' || u < 0x20 || u == 0x7F || std::strchr(specials, c))
            out += Format("%%%02X", u);
        else
            out += c;
    }
    return out;
}

// The default value, whose name is empty, is written as "@"; Parse maps a bare "@" back to the
// empty name.
std::string EscapeName(const std::string& name) {
    if (name.empty())
        return "@";
    std::string out = Escape(name, "=");
    // A leading character that would read as a section, a comment or the default value's name.
    if (out[0] == '[' || out[0] == ';' || out[0] == '#' || out[0] == '@')
        out = Format("%%%02X", static_cast<unsigned char>(out[0])) + out.substr(1);
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Fails on a '%' that is not followed by two hex digits, as in a trailing "%4"; Parse reports such
// a line as damaged.
bool Unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        int hi = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
        int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            return false;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Sets the error only when one is asked for, and returns false so that callers can return it
// directly.
bool Fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

// "/a/b" gives "/a", "/b" gives "/", and a name without a slash gives ".".
std::string DirName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool ComponentStore::NoCase::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

ComponentStore::ComponentStore(std::string path) : m_path(std::move(path)) {}

std::string ComponentStore::PerUserPath() {
    return Paths::Join(Paths::Join(Paths::ConfigHome(), "Trelmark"), "Components.conf");
}

// Keys come out in the map's order, each followed by its values; since all text is escaped, Parse
// reads back the same map.
std::string ComponentStore::Serialize(const Keys& keys) {
    std::string out = kHeader;
    for (const auto& [key, values] : keys) {
        out += '[';
        out += Escape(key, "]");
        out += "]\n";
        for (const auto& [name, value] : values) {
            out += EscapeName(name);
            out += '=';
            out += Escape(value, "");
            out += '\n';
        }
    }
    return out;
}

bool ComponentStore::Parse(const std::string& text, Keys& keys, std::string* error) {
    // On failure, keys holds whatever was read before the damaged line, so callers must go by the
    // return value.
    keys.clear();
    Values* current = nullptr;
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Accepts CRLF line ends as well as LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            std::string key;
            // At least one character must stand between the brackets, so "[]" counts as damaged.
            if (line.back() != ']' || line.size() < 3 || !Unescape(line.substr(1, line.size() - 2), key))
                return Fail(error, Format("line %d: damaged key", lineNo));
            // A key that appears again later merges into the earlier entry, and later values of
            // the same name overwrite earlier ones.
            current = &keys[key];
            continue;
        }
        size_t eq = line.find('=');
        std::string name, value;
        if (!current || eq == std::string::npos)
            return Fail(error, Format("line %d: value outside a key", lineNo));
        std::string rawName = line.substr(0, eq);
        // Only the bare "@" yields the empty name; a name that unescapes to nothing is damaged.
        if (rawName != "@" && (!Unescape(rawName, name) || name.empty()))
            return Fail(error, Format("line %d: damaged value name", lineNo));
        if (!Unescape(line.substr(eq + 1), value))
            return Fail(error, Format("line %d: damaged value", lineNo));
        (*current)[name] = value;
    }
    return true;
}

// Removes the key and every key below it: "CLSID\{x}" also takes "CLSID\{x}\InprocServer32", but
// not "CLSID\{x}2".
void ComponentStore::DeleteKey(Keys& keys, const std::string& key) {
    const std::string prefix = key + "\\";
    for (auto it = keys.begin(); it != keys.end();) {
        if (strcasecmp(it->first.c_str(), key.c_str()) == 0 ||
            (it->first.size() > prefix.size() &&
             strncasecmp(it->first.c_str(), prefix.c_str(), prefix.size()) == 0))
            it = keys.erase(it);
        else
            ++it;
    }
}

// damaged is set only when the bytes were read but did not parse; any read failure leaves it
// false, which lets callers tell damage from other causes.
bool ComponentStore::Load(const std::string& path, Keys& keys, std::string* error, bool* damaged) {
    if (damaged)
        *damaged = false;
    struct stat st;
    // Only a store that is not there is empty: one the system will not show is not.
    if (stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        keys.clear();
        return true;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadFileBytes(path, bytes, &why))
        return Fail(error, path + ": " + why);
    std::string parseError;
    if (!Parse(std::string(bytes.begin(), bytes.end()), keys, &parseError)) {
        if (damaged)
            *damaged = true;
        return Fail(error, path + ": " + parseError);
    }
    return true;
}

bool ComponentStore::Read(Keys& keys, std::string* error, bool* damaged) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Once the store is held in memory, the file is never consulted again.
    if (m_inMemory) {
        keys = m_cache;
        return true;
    }
    // With no cache yet, or a stamp that differs, the file is reloaded; a failed reload keeps the
    // old cache but returns false.
    const FileStamp now = FileStamp::Of(m_path);
    if (!m_cached || !(now == m_stamp)) {
        Keys fresh;
        if (!Load(m_path, fresh, error, damaged))
            return false;
        m_cache = std::move(fresh);
        m_stamp = now;
        m_cached = true;
    }
    keys = m_cache;
    return true;
}

// An unreadable store reads as the value not being there.
std::optional<std::string> ComponentStore::Find(const std::string& key, const std::string& name) const {
    Keys keys;
    if (!Read(keys))
        return std::nullopt;
    return Find(keys, key, name);
}

std::optional<std::string> ComponentStore::Find(const Keys& keys, const std::string& key,
                                                const std::string& name) {
    auto k = keys.find(key);
    if (k == keys.end())
        return std::nullopt;
    auto v = k->second.find(name);
    if (v == k->second.end())
        return std::nullopt;
    return v->second;
}

// Holds an exclusive flock on the sibling ".lock" file around work, after creating the folder. The
// lock file stays on disk and only the descriptor is closed. The lock is retried when a signal
// interrupts it.
bool ComponentStore::Locked(const std::function<bool()>& work, std::string* error) {
    if (!Paths::MakeFolders(DirName(m_path)))
        return Fail(error, "cannot create the folder of " + m_path);
    const std::string lockPath = m_path + ".lock";
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Fail(error, lockPath + ": " + SystemErrorText(errno));
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            int err = errno;
            close(fd);
            return Fail(error, lockPath + ": " + SystemErrorText(err));
        }
    }
    const bool ok = work();
    // The cache is dropped whatever work did, so the next Read reloads what was written under the
    // lock.
    m_cached = false;
    close(fd); // releases the lock
    return ok;
}

bool ComponentStore::Update(const std::function<bool(Keys&)>& change, std::string* error) {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_inMemory) {
        Keys keys = m_cache;
        // In memory, a change that returns false leaves the cache as it was.
        if (!change(keys))
            return false;
        m_cache = std::move(keys);
        return true;
    }
    return Locked(
        [&] {
            Keys keys;
            // Loads the file rather than the cache, so changes another process made since are
            // kept; an unreadable or damaged file aborts the update with nothing written.
            if (!Load(m_path, keys, error) || !change(keys))
                return false;
            std::string why;
            if (!WriteFileAtomic(m_path, Serialize(keys), &why))
                return Fail(error, m_path + ": " + why);
            return true;
        },
        error);
}

// Renames a damaged store to "<path>.unreadable-<local time>", adding -2 up to -100 when that name
// is taken; a readable store, or one that fails for another cause, stays in place and the call
// fails.
bool ComponentStore::SetAside(std::string& aside, std::string* error) {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_inMemory)
        return Fail(error, m_path + " is not used in this process");
    return Locked(
        [&] {
            Keys keys;
            bool damaged = false;
            std::string why;
            if (Load(m_path, keys, &why, &damaged))
                return Fail(error, m_path + " can be read");
            // What cannot be read for another cause may hold all it held: it stays where it is.
            if (!damaged)
                return Fail(error, why);
            // The time comes from the application context's clock.
            const std::time_t now = std::chrono::system_clock::to_time_t(Context().clock->Now());
            std::tm local{};
            localtime_r(&now, &local);
            char date[32];
            std::strftime(date, sizeof date, "%Y-%m-%d-%H%M%S", &local);
            const std::string base = m_path + ".unreadable-" + date;
            for (int n = 1; n <= 100; ++n) {
                aside = n == 1 ? base : base + "-" + std::to_string(n);
                struct stat st;
                if (lstat(aside.c_str(), &st) == 0)
                    continue;
                // A name that is free a moment before is taken by nobody else under the lock.
                if (rename(m_path.c_str(), aside.c_str()) == 0)
                    return true;
                // A failed rename ends the search at once instead of trying the next name.
                return Fail(error, m_path + ": " + SystemErrorText(errno));
            }
            return Fail(error, m_path + ": no free name to set it aside under");
        },
        error);
}

// From here on Read returns these keys and Update changes only them; nothing in this instance
// returns it to the file.
void ComponentStore::KeepInMemory(Keys keys) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_cache = std::move(keys);
    m_cached = true;
    m_inMemory = true;
}

} // namespace fw
