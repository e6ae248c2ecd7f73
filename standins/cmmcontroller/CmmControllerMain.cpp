// CmmControllerStandin: a Kavor or Brenmoor controller of a simulated machine on a pseudo-terminal,
// for running Orvane's controller commands and calibrations without a machine. It runs until it is
// interrupted.

#include "framework/core/Paths.h"
#include "standins/cmmcontroller/BrenmoorController.h"
#include "standins/cmmcontroller/KavorController.h"
#include "standins/cmmcontroller/MachineModel.h"
#include "standins/cmmcontroller/MachinePositionFile.h"
#include "standins/cmmcontroller/PositionPublisher.h"
#include "standins/cmmcontroller/StandinOptions.h"
#include "standins/cmmcontroller/TrafficLog.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using cmm_standin::StandinOptions;

namespace {

// Puts a symbolic link at the link's place, replacing any symbolic link there; anything else at that
// place is left alone and refused.
bool PlaceLink(const std::string& link, const std::string& target) {
    struct stat st;
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "%s exists and is not a link; choose another path\n", link.c_str());
            return false;
        }
        unlink(link.c_str());
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        std::fprintf(stderr, "%s: %s\n", link.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// The stand-ins' folder, where the laser stand-ins find the machine's position.
std::string StandinsFolder(const StandinOptions& options) {
    std::string folder = options.folder;
    if (folder.empty())
        if (const char* dir = std::getenv("ORVANE_STANDIN_DIR"); dir && *dir)
            folder = dir;
    if (folder.empty())
        folder = fw::Paths::Join(fw::Paths::Join(fw::Paths::ConfigHome(), "Trelmark"), "Standins");
    return folder;
}

// The folder of the controller's files: the one the map components transfer to for this port.
std::string FilesFolder(const StandinOptions& options) {
    return fw::Paths::Join(StandinsFolder(options), "COM" + std::to_string(options.port));
}

} // namespace

int main(int argc, char** argv) {
    StandinOptions options;
    std::string error;
    if (!StandinOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), StandinOptions::kUsage);
        return 2;
    }
    const std::string files = FilesFolder(options);
    cmm_standin::MachineConfig config;
    const std::string configPath =
        options.config.empty() ? fw::Paths::Join(files, "machine.cfg") : options.config;
    if ((!options.config.empty() || fw::Paths::Exists(configPath)) && !config.ReadFile(configPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    cmm_standin::CLineFaults faults;
    for (const auto& [kind, spec] : options.faults)
        faults.Add(kind, spec, error);
    cmm_standin::CTrafficLog log;
    if (!options.log.empty() && !log.Open(options.log, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // Blocked before the controller's thread starts, so that only sigwait below takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    cmm_standin::CMachineModel machine(config, options.timeScale);
    std::unique_ptr<cmm_standin::CKavorController> kavor;
    std::unique_ptr<cmm_standin::CBrenmoorController> brenmoor;
    cmm_standin::CLineSession* session = nullptr;
    std::string line;
    try {
        if (options.kind == StandinOptions::Kind::Kavor) {
            kavor = std::make_unique<cmm_standin::CKavorController>();
            kavor->UseMachine(machine, files);
            session = &kavor->Session();
            line = kavor->SlavePath();
        } else {
            brenmoor = std::make_unique<cmm_standin::CBrenmoorController>();
            brenmoor->UseMachine(machine);
            session = &brenmoor->Session();
            line = brenmoor->SlavePath();
        }
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    session->SetFaults(&faults);
    session->SetLog(&log);
    if (!options.link.empty()) {
        if (!PlaceLink(options.link, line))
            return 1;
        // After a dropped line the program reconnects through the same link to the new one.
        session->OnNewLine([link = options.link](const std::string& path) { PlaceLink(link, path); });
    }
    fw::Paths::MakeFolders(StandinsFolder(options));
    CMachinePositionFile position(StandinsFolder(options));
    auto publisher = std::make_unique<cmm_standin::CPositionPublisher>(position, machine.GetPosition(),
                                                                       options.positionWriteDelayMs, &log);
    machine.OnMoved([&publisher](const cmm_standin::CMachineModel::Position& at) { publisher->Publish(at); },
                    [&publisher] { return publisher->InPlace(); });
    const char* name = options.kind == StandinOptions::Kind::Kavor ? "Kavor" : "Brenmoor";
    std::printf("%s controller on %s\n", name, line.c_str());
    std::printf("Map it in Orvane's settings, section [Ports]: COM%d=%s\n", options.port,
                options.link.empty() ? line.c_str() : options.link.c_str());
    std::printf("Its files (constants, maps) lie in %s\n", files.c_str());
    std::printf("Its machine's position, which the Renishaw [USB] laser follows, lies in %s\n",
                position.Path().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stop, &signal);
    // No laser follows a machine that is gone.
    machine.OnMoved(nullptr);
    publisher.reset();
    position.Remove();
    if (!options.link.empty())
        unlink(options.link.c_str());
    return 0;
}
