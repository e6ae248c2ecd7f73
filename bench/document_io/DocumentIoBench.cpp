// Opening and saving a full calibration document (three axes, eight runs, both directions,
// 400 steps each), beside reading and writing the same number of bytes with plain file I/O.
#include "document/OrvaneDoc.h"

#include "framework/core/ArchiveWriter.h"
#include "framework/core/FileIO.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 8;
constexpr int kSteps = 400;

std::string g_folder;

CAxisData PlannedAxis(enAxisOfMeasurement aom, const char* name) {
    CAxisData axis(AT_RIGID, name);
    axis.SetAOM(aom);
    axis.SetNominalLimits(1000.0, 0.0, 2.0);
    axis.SetNominalIncrement(2.5);
    axis.SetReqNoOfRuns(kRuns);
    return axis;
}

CAxisData MeasuredAxis(enAxisOfMeasurement aom, const char* name) {
    CAxisData axis = PlannedAxis(aom, name);
    CWeatherData weather;
    weather.SetAirTemperature(20.1);
    weather.SetAirPressure(1013.25);
    weather.SetAirHumidity(45.0);
    for (int run = 0; run < kRuns; ++run) {
        axis.SetRequiredSteps(run, kSteps);
        for (int i = 0; i < kSteps; ++i) {
            const double e = 1e-6 * (run + 1) * (i + 1);
            axis.AddTail(run, CStepData(aom, i * 2.5, 0, 0, e, -e, e, e, e, e, weather), RUN_OUTWARD,
                         DTB_ALL);
            axis.AddHead(run, CStepData(aom, i * 2.5, 0, 0, -e, e, e, e, e, e, weather), RUN_RETURN, DTB_ALL);
        }
    }
    return axis;
}

COrvaneDoc& BenchDocument() {
    static COrvaneDoc doc;
    static bool filled = false;
    if (!filled) {
        CCmmCalibrationTemplate plan;
        plan.GetAxisList() = {PlannedAxis(AOM_X, "X - Axis"), PlannedAxis(AOM_Y, "Y - Axis"),
                              PlannedAxis(AOM_Z, "Z - Axis")};
        doc.SetPromptForPath(0); // no automatic path: the bench names its files itself
        doc.Initialize(plan, CCalInfo(), false);
        // The runs arrive as the wizard hands them over, each axis under its id.
        const std::pair<enAxisOfMeasurement, const char*> axes[] = {
            {AOM_X, "X - Axis"}, {AOM_Y, "Y - Axis"}, {AOM_Z, "Z - Axis"}};
        int32_t id = 0;
        for (auto [aom, name] : axes) {
            CAxisData measured = MeasuredAxis(aom, name);
            measured.SetId(++id);
            doc.SetAxisData(&measured, false);
        }
        filled = true;
    }
    return doc;
}

// Without ".ovd" the save writes no numbered copy, so every iteration writes one file.
std::string DocumentPath() {
    return g_folder + "/bench-document";
}
std::string PlainPath() {
    return g_folder + "/bench-plain";
}

std::vector<uint8_t> DocumentBytes() {
    fw::ArchiveWriter ar;
    BenchDocument().Serialize(ar);
    return ar.TakeBytes();
}

void BM_DocumentSave(benchmark::State& state) {
    COrvaneDoc& doc = BenchDocument();
    for (auto _ : state)
        if (!doc.OnSaveDocument(DocumentPath()))
            state.SkipWithError("save failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DocumentBytes().size()));
}

void BM_DocumentOpen(benchmark::State& state) {
    if (!BenchDocument().OnSaveDocument(DocumentPath()))
        state.SkipWithError("save failed");
    COrvaneDoc doc;
    for (auto _ : state)
        if (!doc.OnOpenDocument(DocumentPath()))
            state.SkipWithError("open failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DocumentBytes().size()));
}

// The same bytes written in one piece, made durable as the document's save makes them.
void BM_PlainWriteSynced(benchmark::State& state) {
    const std::vector<uint8_t> bytes = DocumentBytes();
    for (auto _ : state) {
        const int fd = open(PlainPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool ok =
            fd >= 0 && write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fsync(fd) == 0;
        if (fd >= 0)
            close(fd);
        if (!ok)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_PlainWrite(benchmark::State& state) {
    const std::vector<uint8_t> bytes = DocumentBytes();
    for (auto _ : state) {
        FILE* f = fopen(PlainPath().c_str(), "wb");
        const bool ok = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (f)
            fclose(f);
        if (!ok)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_PlainRead(benchmark::State& state) {
    const std::vector<uint8_t> bytes = DocumentBytes();
    if (!fw::WriteFileAtomic(PlainPath(), bytes))
        state.SkipWithError("write failed");
    std::vector<uint8_t> buffer(bytes.size());
    for (auto _ : state) {
        FILE* f = fopen(PlainPath().c_str(), "rb");
        const bool ok = f && fread(buffer.data(), 1, buffer.size(), f) == buffer.size();
        if (f)
            fclose(f);
        if (!ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteSynced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// Keeps the time of every run so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    return remove(path);
}

} // namespace

int main(int argc, char** argv) {
    const char* tmp = getenv("TMPDIR");
    g_folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvane-bench-XXXXXX";
    if (!mkdtemp(g_folder.data())) {
        perror("mkdtemp");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    nftw(g_folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);

    auto& t = reporter.times;
    const char* names[] = {"BM_DocumentSave", "BM_DocumentOpen", "BM_PlainWriteSynced", "BM_PlainWrite",
                           "BM_PlainRead"};
    for (const char* name : names)
        if (!t.count(name))
            return 0; // a filtered run: no ratio to give
    printf("document: %zu bytes\n", DocumentBytes().size());
    printf("save / synced plain write: %.2f\n", t["BM_DocumentSave"] / t["BM_PlainWriteSynced"]);
    printf("open / plain read:         %.2f\n", t["BM_DocumentOpen"] / t["BM_PlainRead"]);
    printf("open + save / synced plain read + write: %.2f\n",
           (t["BM_DocumentSave"] + t["BM_DocumentOpen"]) / (t["BM_PlainWriteSynced"] + t["BM_PlainRead"]));
    printf("open + save / unsynced plain read + write: %.2f\n",
           (t["BM_DocumentSave"] + t["BM_DocumentOpen"]) / (t["BM_PlainWrite"] + t["BM_PlainRead"]));
    return 0;
}
