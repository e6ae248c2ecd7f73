// The CPU seconds Orvane uses in 10 s without input, its main window showing the measured-data
// graph of a 12.4 MB calibration document (three axes, eight runs of 2,000 steps), against a bare
// Qt main window standing as long in the same process.
#include "bench/common/BenchDocument.h"
#include "bench/common/BenchHome.h"
#include "bench/ui/common/Settle.h"
#include "framework/core/EventLog.h"
#include "framework/core/Process.h"
#include "framework/qt/GuardedApplication.h"
#include "framework/qt/QtSettingsStore.h"
#include "shell/MainFrame.h"
#include "shell/OrvaneApp.h"

#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int kIdleMs = 10000;
constexpr int kLargeSteps = 2000;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Lets the event loop run alone for that long; the CPU seconds it took.
double IdleCpu(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    const double before = CpuSeconds();
    loop.exec();
    return CpuSeconds() - before;
}

} // namespace

int main(int argc, char** argv) {
    const std::string home = bench::MakeBenchHome();
    if (home.empty())
        return 1;
    const std::string path = home + "/Large.ovd";
    const size_t bytes = bench::SaveDocument(*bench::MakeDocument(kLargeSteps), path);
    if (bytes == 0)
        return 1;

    fw::qt::GuardedApplication qapp(argc, argv);
    QApplication::setOrganizationName("Trelmark");
    QApplication::setApplicationName("Orvane");

    double bare = 0.0;
    {
        QMainWindow window;
        window.showMaximized();
        bench::Settle(1000);
        bare = IdleCpu(kIdleMs);
    }

    fw::qt::QtSettingsStore settings;
    fw::NullEventLog eventLog;
    COrvaneApp app(settings, eventLog);
    if (!app.InitInstance({path}))
        return 1;
    // Past the splash's five seconds: what is measured is the program standing still.
    bench::Settle(6000);
    const double orvane = IdleCpu(kIdleMs);
    app.ExitInstance();

    std::printf(
        "idle %d s, document %zu bytes in the measured-data graph: Orvane %.3f CPU s, bare Qt window %.3f "
        "CPU s\n",
        kIdleMs / 1000, bytes, orvane, bare);
    std::printf("Orvane idle CPU s / wall s: %.4f (bare Qt %.4f; near zero: at most 0.01)\n",
                orvane / (kIdleMs / 1000.0), bare / (kIdleMs / 1000.0));
    std::fflush(stdout);
    fw::Process::Run({"rm", "-rf", home}, {}, fw::Process::kInfinite);
    return 0;
}
