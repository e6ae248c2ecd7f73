#pragma once

#include <string>

namespace testing_support {

// Points HOME and every XDG_* variable at a fresh temporary folder, so no test touches the real
// home folder; the folder is removed when the process ends.
void UseFreshHome();
std::string FreshHome();

// A new empty folder below the test home.
std::string MakeTempFolder(const std::string& prefix = "t");

// Makes the folder the working folder while the object lives, for tests of relative paths; the
// test stops when the folder cannot be entered, and fails when the one before cannot be restored.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::string& folder);
    ~ScopedWorkingFolder();
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::string m_previous;
};

} // namespace testing_support
