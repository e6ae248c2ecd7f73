#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace fw {

// The per-user registration store of the component servers, in place of the class keys of the
// registry: keys named like registry paths, each with named text values, in a settings file of its own
// ("$XDG_CONFIG_HOME/Trelmark/Components.conf"). Key and value names compare without regard to case.
// A change is made under a file lock against the file as it is at that moment and written whole
// through a temporary file, so registration programs running at the same time never lose each
// other's entries and a reader never sees a half-written store.
class ComponentStore {
public:
    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Values = std::map<std::string, std::string, NoCase>;
    using Keys = std::map<std::string, Values, NoCase>;

    explicit ComponentStore(std::string path);
    static std::string PerUserPath();
    const std::string& Path() const { return m_path; }

    // The current content, read again whenever the file has changed. A missing file is an empty
    // store; false with the reason when the file cannot be read or is damaged.
    bool Read(Keys& keys, std::string* error = nullptr) const;
    std::optional<std::string> Find(const std::string& key, const std::string& name) const;
    static std::optional<std::string> Find(const Keys& keys, const std::string& key, const std::string& name);

    // Applies change to the current content under the lock and writes the result. When change
    // returns false nothing is written and the result is false.
    bool Update(const std::function<bool(Keys&)>& change, std::string* error = nullptr);

    // Removes a key and every key below it.
    static void DeleteKey(Keys& keys, const std::string& key);

    // The text of the file: "[key]" lines, each followed by its "name=value" lines ("@" names the
    // default value); "%", "=", "]", line ends and control characters are written as %XX.
    static std::string Serialize(const Keys& keys);
    static bool Parse(const std::string& text, Keys& keys, std::string* error = nullptr);

private:
    struct Stamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0, modified = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& path);
    static bool Load(const std::string& path, Keys& keys, std::string* error);

    std::string m_path;
    mutable std::mutex m_mutex;
    mutable bool m_cached = false;
    mutable Stamp m_stamp;
    mutable Keys m_cache;
};

} // namespace fw
