#pragma once

#include <string>

namespace testing_support {

// An outside program (sendmail, notify-send, a desktop opener) replaced by a script in a folder of
// its own that writes down what it was given: its arguments one a line in <name>.args, its
// standard input (when it reads one) in <name>.stdin, and ends with exitCode. While the object lives, PATH
// holds only that folder and the system's /bin (for the script's own shell and tools). The mail
// program and the desktop's notifier are there from the start, taking what they get and ending
// with success, so that no test reaches the machine's own (the desktop's is in /bin).
class FakeProgramPath {
public:
    FakeProgramPath();
    ~FakeProgramPath();
    FakeProgramPath(const FakeProgramPath&) = delete;
    FakeProgramPath& operator=(const FakeProgramPath&) = delete;

    enum Stdin { kIgnoresInput, kReadsInput };
    void Install(const std::string& name, Stdin input = kIgnoresInput, int exitCode = 0);
    // As Install, and the program writes says on its standard error before it ends (a spooler's
    // refusal).
    void InstallSaying(const std::string& name, Stdin input, int exitCode, const std::string& says);
    // As Install, but the program ends only once the test releases it (a mail program that hangs,
    // or one that takes its time); it has started once Args is not empty.
    void InstallWaiting(const std::string& name, Stdin input = kIgnoresInput, int exitCode = 0);
    // A program that is found but cannot be started: its interpreter is missing, so starting it by
    // the path found (as the mail program is) fails as for a program that is not installed ("No
    // such file or directory"), whatever the machine has in the places looked at after PATH.
    void InstallUnstartable(const std::string& name);
    void Release(const std::string& name) const;
    // What the program received; empty when it never ran.
    std::string Args(const std::string& name) const;
    std::string Input(const std::string& name) const;
    // Drops what the program received so far, so the next Args and Input tell of the next run only.
    void Forget(const std::string& name) const;
    const std::string& Folder() const { return m_folder; }

    // The mail program and the desktop's notifier in the folder, taking what they get and ending
    // with success; the test main puts them on the whole test process's PATH.
    static void InstallMachineStandIns(const std::string& folder);

private:
    std::string m_folder;
    std::string m_oldPath;
};

} // namespace testing_support
