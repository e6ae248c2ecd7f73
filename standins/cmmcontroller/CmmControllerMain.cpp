// CmmControllerStandin: a Kavor or Brenmoor controller on a pseudo-terminal, for trying the
// controller commands of Orvane without a machine. It runs until it is interrupted.

#include "standins/cmmcontroller/BrenmoorController.h"
#include "standins/cmmcontroller/KavorController.h"
#include "standins/cmmcontroller/StandinOptions.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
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

// A control byte as "\xNN", so that the log stays one command a line.
std::string Printable(const std::string& command) {
    std::string text;
    for (unsigned char c : command) {
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        } else {
            text += char(c);
        }
    }
    return text;
}

// What the last program on the line sent before it let go may still be on its way: the log waits
// until the line has been quiet for a moment.
void LetTheLineSettle(const std::function<size_t()>& received) {
    size_t last = received();
    for (int quiet = 0, waited = 0; quiet < 100 && waited < 2000; waited += 10) {
        usleep(10000);
        const size_t now = received();
        quiet = now == last ? quiet + 10 : 0;
        last = now;
    }
}

bool WriteLog(const std::string& path, const std::vector<std::string>& commands) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    for (const std::string& command : commands)
        std::fprintf(file, "%s\n", Printable(command).c_str());
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    StandinOptions options;
    std::string error;
    if (!StandinOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), StandinOptions::kUsage);
        return 2;
    }
    // Blocked before the controller's thread starts, so that only sigwait below takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    std::unique_ptr<cmm_standin::CKavorController> kavor;
    std::unique_ptr<cmm_standin::CBrenmoorController> brenmoor;
    std::string line;
    try {
        if (options.kind == StandinOptions::Kind::Kavor) {
            kavor = std::make_unique<cmm_standin::CKavorController>();
            line = kavor->SlavePath();
        } else {
            brenmoor = std::make_unique<cmm_standin::CBrenmoorController>();
            brenmoor->AnswerAsBrenmoor();
            line = brenmoor->SlavePath();
        }
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!options.link.empty() && !PlaceLink(options.link, line))
        return 1;
    const char* name = options.kind == StandinOptions::Kind::Kavor ? "Kavor" : "Brenmoor";
    std::printf("%s controller on %s\n", name, line.c_str());
    std::printf("Map it in Orvane's settings, section [Ports]: COM5=%s\n",
                options.link.empty() ? line.c_str() : options.link.c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stop, &signal);
    if (!options.link.empty())
        unlink(options.link.c_str());
    if (!options.log.empty())
        LetTheLineSettle([&] { return kavor ? kavor->RawBytes().size() : brenmoor->Received().size(); });
    if (!options.log.empty() &&
        !WriteLog(options.log, kavor ? kavor->Commands() : brenmoor->ReceivedLines())) {
        std::fprintf(stderr, "%s: %s\n", options.log.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}
