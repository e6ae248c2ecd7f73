// The time from starting Orvane to its main window being shown, on the offscreen platform, against
// a bare Qt program that shows one empty main window; the ratio of the medians closes the run. The
// bare window with one word of text is timed beside them: the floor of any window that shows text.
#include "bench/common/BenchHome.h"
#include "bench/common/Median.h"
#include "framework/core/Process.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string g_children;

double StartSeconds(const char* child) {
    const auto start = std::chrono::steady_clock::now();
    const fw::Process::Result r = fw::Process::Run({g_children + "/" + child}, {}, fw::Process::kInfinite);
    const auto end = std::chrono::steady_clock::now();
    if (!r.finished || r.exitCode != 0) {
        std::fprintf(stderr, "%s did not start: %s (status %d)\n", child, r.errorText.c_str(), r.exitCode);
        std::exit(1);
    }
    return std::chrono::duration<double>(end - start).count();
}

void BM_StartUntilShown(benchmark::State& state, const char* child) {
    for (auto _ : state)
        state.SetIterationTime(StartSeconds(child));
}

BENCHMARK_CAPTURE(BM_StartUntilShown, bare_qt_main_window, "startup_bare_child")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUntilShown, bare_qt_main_window_with_text, "startup_bare_text_child")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUntilShown, orvane, "startup_orvane_child")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The children live beside the benchmarks' folder; they start on a home of their own.
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    std::string dir = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);
    dir = dir.substr(0, dir.rfind('/'));
    g_children = dir.substr(0, dir.rfind('/')) + "/children";
    const std::string home = bench::MakeBenchHome();
    if (home.empty())
        return 1;
    // Every child on the offscreen platform, whatever the caller's environment chose.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Alternating, so both see the same machine load.
    std::vector<double> bare, text, orvane;
    for (int i = 0; i < 15; ++i) {
        bare.push_back(StartSeconds("startup_bare_child"));
        text.push_back(StartSeconds("startup_bare_text_child"));
        orvane.push_back(StartSeconds("startup_orvane_child"));
    }
    std::printf("start to shown, median of 15: bare Qt with one word of text %.1f ms, ratio %.2f\n",
                bench::Median(text) * 1000, bench::Median(text) / bench::Median(bare));
    std::printf("start to shown, median of 15: bare Qt %.1f ms, Orvane %.1f ms, ratio %.2f\n",
                bench::Median(bare) * 1000, bench::Median(orvane) * 1000,
                bench::Median(orvane) / bench::Median(bare));
    fw::Process::Run({"rm", "-rf", home}, {}, fw::Process::kInfinite);
    return 0;
}
