/*
 * Writes shell scripts that stand in for outside programs. Each script records its arguments, and
 * its standard input when asked, in files next to itself and then exits with a chosen code. The
 * object points PATH at the scripts' folder for its lifetime and restores the old value when it is
 * destroyed. A waiting script polls for <name>.release, which Release creates, and Forget removes
 * the recorded files so the next run starts from nothing.
 */
#include "tests/common/FakeProgram.h"

#include "tests/common/TestHome.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace testing_support {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteScript(const std::string& path, const std::string& text) {
    // A release file left by an earlier run is removed, so a reinstalled waiting program waits
    // again.
    std::remove((path + ".release").c_str());
    std::ofstream(path) << text;
    // The execute bits let the system run the script directly through its #! line.
    chmod(path.c_str(), 0755);
}

void Write(const std::string& folder, const std::string& name, FakeProgramPath::Stdin input, int exitCode,
           bool waits, const std::string& says = {}) {
    // Arguments are written to .args.new and then moved into place, so a reader never sees a
    // half-written file. This is what lets "Args not empty" mean the program has started. printf
    // with no arguments still prints one empty line, so a run without arguments leaves "\n".
    const std::string path = folder + "/" + name;
    // Its input is read first, as a mail program takes the message before it hands it on.
    WriteScript(path,
                "#!/bin/sh\n" +
                    (input == FakeProgramPath::kReadsInput ? "cat > '" + path + ".stdin'\n" : std::string()) +
                    "printf '%s\\n' \"$@\" > '" + path + ".args.new' && mv '" + path + ".args.new' '" + path +
                    ".args'\n" +
                    (waits ? "while [ ! -e '" + path + ".release' ]; do sleep 0.05; done\n" : std::string()) +
                    (says.empty() ? std::string() : "cat >&2 <<'EOF'\n" + says + "\nEOF\n") + "exit " +
                    std::to_string(exitCode) + "\n");
}

} // namespace

FakeProgramPath::FakeProgramPath()
    : m_folder(MakeTempFolder("fakebin")), m_oldPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
    InstallMachineStandIns(m_folder);
    // /bin for the scripts' shell and cat; the programs the tests fake are not there on this system.
    setenv("PATH", (m_folder + ":/bin").c_str(), 1);
}

FakeProgramPath::~FakeProgramPath() {
    setenv("PATH", m_oldPath.c_str(), 1);
}

void FakeProgramPath::InstallMachineStandIns(const std::string& folder) {
    Write(folder, "sendmail", kReadsInput, 0, false);
    Write(folder, "notify-send", kIgnoresInput, 0, false);
}

void FakeProgramPath::Install(const std::string& name, Stdin input, int exitCode) {
    Write(m_folder, name, input, exitCode, false);
}

void FakeProgramPath::InstallSaying(const std::string& name, Stdin input, int exitCode,
                                    const std::string& says) {
    Write(m_folder, name, input, exitCode, false, says);
}

void FakeProgramPath::InstallWaiting(const std::string& name, Stdin input, int exitCode) {
    Write(m_folder, name, input, exitCode, true);
}

void FakeProgramPath::InstallUnstartable(const std::string& name) {
    // The #! line points at an interpreter that does not exist, so the system finds the file but
    // cannot start it.
    WriteScript(m_folder + "/" + name, "#!" + m_folder + "/no-such-interpreter\n");
}

void FakeProgramPath::Release(const std::string& name) const {
    // Creating the empty file is enough; the waiting script only checks that it exists.
    std::ofstream(m_folder + "/" + name + ".release");
}

std::string FakeProgramPath::Args(const std::string& name) const {
    return ReadAll(m_folder + "/" + name + ".args");
}

std::string FakeProgramPath::Input(const std::string& name) const {
    return ReadAll(m_folder + "/" + name + ".stdin");
}

void FakeProgramPath::Forget(const std::string& name) const {
    std::remove((m_folder + "/" + name + ".args").c_str());
    std::remove((m_folder + "/" + name + ".stdin").c_str());
}

} // namespace testing_support
