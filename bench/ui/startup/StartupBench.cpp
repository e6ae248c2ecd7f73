// The time from starting Orvane until it first answers (its main window shown and painted, and an
// event sent to it handled), on the offscreen platform: with no document and with the 12.4 MB
// calibration document (three axes, eight runs of 2,000 steps) named on the command line. The
// yardstick is a bare Qt program showing one main window with one word of text, the floor of any
// window that shows text, since the first text reads the system's font configuration; the empty
// bare window is timed beside it. The ratios of the medians close the run.
#include "bench/common/BenchDocument.h"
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

constexpr int kLargeSteps = 2000;
constexpr int kPairs = 11;

std::string g_children;
std::string g_document;

double StartSeconds(const char* child, const std::string& document = {}) {
    std::vector<std::string> argv = {g_children + "/" + child};
    if (!document.empty())
        argv.push_back(document);
    const auto start = std::chrono::steady_clock::now();
    const fw::Process::Result r = fw::Process::Run(argv, {}, fw::Process::kInfinite);
    const auto end = std::chrono::steady_clock::now();
    if (!r.finished || r.exitCode != 0) {
        std::fprintf(stderr, "%s did not start: %s (status %d)\n", child, r.errorText.c_str(), r.exitCode);
        std::exit(1);
    }
    return std::chrono::duration<double>(end - start).count();
}

void BM_StartUntilAnswer(benchmark::State& state, const char* child, bool withDocument) {
    for (auto _ : state)
        state.SetIterationTime(StartSeconds(child, withDocument ? g_document : std::string()));
}

BENCHMARK_CAPTURE(BM_StartUntilAnswer, bare_qt_main_window, "startup_bare_child", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUntilAnswer, bare_qt_main_window_with_text, "startup_bare_text_child", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUntilAnswer, orvane, "startup_orvane_child", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUntilAnswer, orvane_with_12MB_document, "startup_orvane_child", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The medians of kPairs alternating starts of the yardstick and of the child, so both see the same
// machine load.
struct Pairs {
    double yardstick;
    double child;
};
Pairs AlternatingPairs(const char* yardstick, const char* child, const std::string& document) {
    std::vector<double> a, b;
    for (int i = 0; i < kPairs; ++i) {
        a.push_back(StartSeconds(yardstick));
        b.push_back(StartSeconds(child, document));
    }
    return {bench::Median(a), bench::Median(b)};
}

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
    g_document = home + "/Large.ovd";
    if (bench::SaveDocument(*bench::MakeDocument(kLargeSteps), g_document) == 0) {
        std::fprintf(stderr, "the large document could not be written to %s\n", g_document.c_str());
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const Pairs bare = AlternatingPairs("startup_bare_child", "startup_bare_text_child", {});
    const Pairs empty = AlternatingPairs("startup_bare_text_child", "startup_orvane_child", {});
    const Pairs large = AlternatingPairs("startup_bare_text_child", "startup_orvane_child", g_document);
    std::printf("start to first answer, median of %d pairs: bare Qt %.1f ms, with one word of text %.1f ms, "
                "ratio %.2f\n",
                kPairs, bare.yardstick * 1000, bare.child * 1000, bare.child / bare.yardstick);
    std::printf("start to first answer, median of %d pairs: bare Qt with text %.1f ms, Orvane %.1f ms, "
                "ratio %.2f\n",
                kPairs, empty.yardstick * 1000, empty.child * 1000, empty.child / empty.yardstick);
    std::printf("start to first answer, median of %d pairs: bare Qt with text %.1f ms, Orvane with the "
                "12.4 MB document %.1f ms, ratio %.2f\n",
                kPairs, large.yardstick * 1000, large.child * 1000, large.child / large.yardstick);
    fw::Process::Run({"rm", "-rf", home}, {}, fw::Process::kInfinite);
    return 0;
}
