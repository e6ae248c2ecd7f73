#pragma once

#include "framework/core/FileIO.h"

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
    // store; false with the reason when the file cannot be read or is damaged, and damaged, when
    // given, tells which: true only when the file was read and its content is no store.
    bool Read(Keys& keys, std::string* error = nullptr, bool* damaged = nullptr) const;
    std::optional<std::string> Find(const std::string& key, const std::string& name) const;
    static std::optional<std::string> Find(const Keys& keys, const std::string& key, const std::string& name);

    // Applies change to the current content under the lock and writes the result. When change
    // returns false nothing is written and the result is false.
    bool Update(const std::function<bool(Keys&)>& change, std::string* error = nullptr);

    // Moves a store whose content is damaged out of the way, under the lock, to
    // "<path>.unreadable-<date>" ("-2", "-3" ... after it when that is taken), so that it can be made
    // anew and nothing of it is lost. aside receives the new name. False with the reason when the
    // store reads after all (another program made it anew), cannot be read for another cause or
    // cannot be moved.
    bool SetAside(std::string& aside, std::string* error = nullptr);

    // For the rest of the process the store is the given content, held in memory: Read gives it and
    // Update changes it, while the file is neither read nor written. For a file that cannot be read,
    // which stays as it is for whoever can mend the cause.
    void KeepInMemory(Keys keys);

    // Removes a key and every key below it.
    static void DeleteKey(Keys& keys, const std::string& key);

    // The text of the file: "[key]" lines, each followed by its "name=value" lines ("@" names the
    // default value); "%", "=", "]", line ends and control characters are written as %XX.
    static std::string Serialize(const Keys& keys);
    static bool Parse(const std::string& text, Keys& keys, std::string* error = nullptr);

private:
    static bool Load(const std::string& path, Keys& keys, std::string* error, bool* damaged = nullptr);
    // Runs work while this process holds the store's file lock.
    bool Locked(const std::function<bool()>& work, std::string* error);

    std::string m_path;
    mutable std::mutex m_mutex;
    mutable bool m_cached = false;
    mutable FileStamp m_stamp;
    mutable Keys m_cache;
    bool m_inMemory = false;
};

} // namespace fw
