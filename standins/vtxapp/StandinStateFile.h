#pragma once

#include <array>
#include <mutex>
#include <string>

// The state of a stand-in in a text file of "key = value" lines in the stand-ins' folder. It is
// read afresh at every use, so that a test or a demonstration changes it between calls, and
// written whole when a key changes.
class StandinStateFile {
public:
    explicit StandinStateFile(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }
    // The value of the key, or def when the file or the key is missing.
    std::string Get(const std::string& key, const std::string& def) const;
    void Set(const std::string& key, const std::string& value);
    // "x y z" as three numbers; words missing or not numbers read as 0.
    std::array<double, 3> GetPoint(const std::string& key) const;
    // Without the blanks, tabs and carriage returns around it.
    static std::string Trim(const std::string& s);

private:
    std::string m_path;
    mutable std::mutex m_mutex;
};
