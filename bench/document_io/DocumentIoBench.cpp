// Opening and saving a full calibration document (three axes, eight runs, both directions) at 1x,
// 10x and 100x of 400 steps a run, saved as a real ".ovd" with its numbered copy, beside the floor
// of the same I/O: reading the bytes, and writing and syncing both files. An open reads into a
// document that has read no file before; a reopen reads the file again into the document that
// holds it, as File Open does once a document is there.
#include "bench/common/BenchDocument.h"
#include "bench/common/RatioReporter.h"

#include "framework/core/ArchiveWriter.h"
#include "framework/core/FileIO.h"
#include "framework/core/HeapSettings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSteps = 400; // per run and direction at 1x
const int kScales[] = {1, 10, 100};

std::string g_folder;

// The byte size of each document size made so far, for the lines after the table.
std::map<int, size_t> g_sizes;

// The document of one size and its bytes as a save writes them, made once: the runs arrive as
// the wizard hands them over.
struct Made {
    int scale = 0;
    std::unique_ptr<COrvaneDoc> doc;
    std::vector<uint8_t> bytes;
};

const Made& BenchMade(int scale) {
    static Made made;
    // One size in memory at a time: the 100x document alone takes hundreds of megabytes.
    if (made.scale != scale) {
        made.doc.reset();
        made.doc = bench::MakeDocument(kSteps * scale);
        fw::ArchiveWriter ar;
        made.doc->Serialize(ar);
        made.bytes = ar.TakeBytes();
        made.scale = scale;
        g_sizes[scale] = made.bytes.size();
    }
    return made;
}

COrvaneDoc& BenchDocument(int scale) {
    return *BenchMade(scale).doc;
}

const std::vector<uint8_t>& DocumentBytes(int scale) {
    return BenchMade(scale).bytes;
}

std::string DocumentPath(int scale) {
    return g_folder + "/SN" + std::to_string(scale) + ".ovd";
}
std::string CopyPath(int scale) {
    return g_folder + "/SN" + std::to_string(scale) + "#1.ovd";
}
std::string PlainPath(int n) {
    return g_folder + "/plain" + std::to_string(n);
}

// Every save makes the copy numbered 1 again, so the folder stays as the first save finds it.
void BM_DocumentSave(benchmark::State& state) {
    const int scale = int(state.range(0));
    COrvaneDoc& doc = BenchDocument(scale);
    for (auto _ : state) {
        if (!doc.OnSaveDocument(DocumentPath(scale)) || access(CopyPath(scale).c_str(), F_OK) != 0)
            state.SkipWithError("save failed");
        state.PauseTiming();
        unlink(CopyPath(scale).c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_sizes[scale]));
}

void WriteDocumentFile(benchmark::State& state, int scale) {
    if (!BenchDocument(scale).OnSaveDocument(DocumentPath(scale)))
        state.SkipWithError("save failed");
    unlink(CopyPath(scale).c_str());
}

void BM_DocumentOpen(benchmark::State& state) {
    const int scale = int(state.range(0));
    WriteDocumentFile(state, scale);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<COrvaneDoc>();
        state.ResumeTiming();
        if (!doc->OnOpenDocument(DocumentPath(scale)))
            state.SkipWithError("open failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_sizes[scale]));
}

void BM_DocumentReopen(benchmark::State& state) {
    const int scale = int(state.range(0));
    WriteDocumentFile(state, scale);
    auto doc = std::make_unique<COrvaneDoc>();
    if (!doc->OnOpenDocument(DocumentPath(scale)))
        state.SkipWithError("open failed");
    for (auto _ : state)
        if (!doc->OnOpenDocument(DocumentPath(scale)))
            state.SkipWithError("open failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_sizes[scale]));
}

bool WriteSynced(const std::string& path, const std::vector<uint8_t>& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool ok =
        fd >= 0 && write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fsync(fd) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

// The floor of a save: the same bytes written in one piece to both files, each made durable.
void BM_PlainWriteBothSynced(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = DocumentBytes(int(state.range(0)));
    for (auto _ : state)
        if (!WriteSynced(PlainPath(1), bytes) || !WriteSynced(PlainPath(2), bytes))
            state.SkipWithError("write failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_PlainRead(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = DocumentBytes(int(state.range(0)));
    if (!fw::WriteFileAtomic(PlainPath(1), bytes))
        state.SkipWithError("write failed");
    std::vector<uint8_t> buffer(bytes.size());
    // The file in the cache and the buffer in memory, as every open after the first finds them.
    auto read = [&] {
        FILE* f = fopen(PlainPath(1).c_str(), "rb");
        const bool ok = f && fread(buffer.data(), 1, buffer.size(), f) == buffer.size();
        if (f)
            fclose(f);
        return ok;
    };
    read();
    for (auto _ : state) {
        if (!read())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Each size in turn, so only one document of one size is in memory. The reads, which the ratios
// compare, run a second at least, so a large document is read several times.
void Register() {
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> saves[] = {{"BM_DocumentSave", BM_DocumentSave},
                                                {"BM_PlainWriteBothSynced", BM_PlainWriteBothSynced}};
    const std::pair<const char*, Fn> reads[] = {{"BM_DocumentOpen", BM_DocumentOpen},
                                                {"BM_DocumentReopen", BM_DocumentReopen},
                                                {"BM_PlainRead", BM_PlainRead}};
    for (int scale : kScales) {
        for (auto [name, fn] : saves)
            benchmark::RegisterBenchmark(name, fn)->Arg(scale)->Unit(benchmark::kMillisecond);
        for (auto [name, fn] : reads)
            benchmark::RegisterBenchmark(name, fn)->Arg(scale)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    }
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    return remove(path);
}

} // namespace

int main(int argc, char** argv) {
    // As the program does at its start.
    fw::HeapSettings::KeepFreedMemory();
    const char* tmp = getenv("TMPDIR");
    g_folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvane-bench-XXXXXX";
    if (!mkdtemp(g_folder.data())) {
        perror("mkdtemp");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    Register();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    nftw(g_folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);

    auto& t = reporter.times;
    double worstBoth = 0.0;
    double worstOpen = 0.0;
    double worstReopen = 0.0;
    for (int scale : kScales) {
        std::string arg = "/";
        arg += std::to_string(scale); // joined in two steps: GCC 12 warns wrongly on "/" + string
        const double save = t["BM_DocumentSave" + arg], open = t["BM_DocumentOpen" + arg];
        const double reopen = t["BM_DocumentReopen" + arg];
        const double write = t["BM_PlainWriteBothSynced" + arg], read = t["BM_PlainRead" + arg];
        if (!save || !open || !reopen || !write || !read)
            continue; // a filtered run: no ratio to give
        const double both = (save + open) / (write + read);
        worstBoth = std::max(worstBoth, both);
        worstOpen = std::max(worstOpen, open / read);
        worstReopen = std::max(worstReopen, reopen / read);
        printf(
            "%3dx (%zu bytes): open + save / floor %.2f, save / floor %.2f, open / plain read %.2f, reopen / "
            "plain read %.2f\n",
            scale, g_sizes[scale], both, save / write, open / read, reopen / read);
    }
    if (worstBoth > 0.0)
        printf("worst of 1x, 10x, 100x: open / plain read %.2f (at most 5), reopen / plain read %.2f (at "
               "most 3), "
               "open + save / floor %.2f (at most 3)\n",
               worstOpen, worstReopen, worstBoth);
    return 0;
}
