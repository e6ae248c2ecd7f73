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

} // namespace

FakeProgramPath::FakeProgramPath()
    : m_folder(MakeTempFolder("fakebin")), m_oldPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
    // /bin for the scripts' shell and cat; the programs the tests fake are not there on this system.
    setenv("PATH", (m_folder + ":/bin").c_str(), 1);
}

FakeProgramPath::~FakeProgramPath() {
    setenv("PATH", m_oldPath.c_str(), 1);
}

void FakeProgramPath::Install(const std::string& name, Stdin input, int exitCode) {
    Write(name, input, exitCode, false);
}

void FakeProgramPath::InstallSaying(const std::string& name, Stdin input, int exitCode,
                                    const std::string& says) {
    Write(name, input, exitCode, false, says);
}

void FakeProgramPath::InstallWaiting(const std::string& name, Stdin input, int exitCode) {
    Write(name, input, exitCode, true);
}

void FakeProgramPath::Release(const std::string& name) const {
    std::ofstream(m_folder + "/" + name + ".release");
}

void FakeProgramPath::Write(const std::string& name, Stdin input, int exitCode, bool waits,
                            const std::string& says) {
    const std::string path = m_folder + "/" + name;
    std::remove((path + ".release").c_str());
    {
        std::ofstream script(path);
        // Its input is read first, as a mail program takes the message before it hands it on.
        script << "#!/bin/sh\n"
               << (input == kReadsInput ? "cat > '" + path + ".stdin'\n" : std::string())
               << "printf '%s\\n' \"$@\" > '" << path << ".args.new' && mv '" << path << ".args.new' '"
               << path << ".args'\n"
               << (waits ? "while [ ! -e '" + path + ".release' ]; do sleep 0.05; done\n" : std::string())
               << (says.empty() ? std::string() : "cat >&2 <<'EOF'\n" + says + "\nEOF\n") << "exit "
               << exitCode << "\n";
    }
    chmod(path.c_str(), 0755);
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
