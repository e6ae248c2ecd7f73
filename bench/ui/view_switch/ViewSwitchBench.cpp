// The view switches of the main window, each timed until the new view has painted, with the
// 12.4 MB calibration document open (three axes, eight runs of 2,000 steps) and with an empty
// document: the difference is what the document's size costs a switch. Then F9 on the large
// document through the main window, against the error map's own computation of the same document.
#include "app/CommandIds.h"
#include "bench/common/BenchDocument.h"
#include "bench/common/BenchHome.h"
#include "bench/common/Median.h"
#include "bench/ui/common/Settle.h"
#include "errormap/ErrorMapCommands.h"
#include "errormap/ErrorMapModels.h"
#include "framework/core/EventLog.h"
#include "framework/core/Process.h"
#include "framework/qt/GuardedApplication.h"
#include "framework/qt/QtSettingsStore.h"
#include "shell/MainFrame.h"
#include "shell/OrvaneApp.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLargeSteps = 2000;
constexpr int kRounds = 7;
constexpr double kBudgetMs = 100.0;

const std::pair<unsigned, const char*> kViews[] = {{cmd::kViewTable, "table"},
                                                   {cmd::kViewReport, "report"},
                                                   {cmd::kViewGraphErrorMap, "error-map graph"},
                                                   {cmd::kViewGraph, "measured-data graph"}};

// One switch as the view command makes it, until the new view has painted once.
double SwitchMs(CMainFrame& frame, unsigned viewId) {
    const auto start = std::chrono::steady_clock::now();
    frame.OnChooseView(viewId);
    if (QWidget* view = frame.CurrentView())
        view->repaint();
    QApplication::processEvents();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The large document of a moving-table machine, its error map computed from the runs alone (no
// standard deflection file is installed in the benchmark's home).
std::unique_ptr<COrvaneDoc> LargeDocument() {
    std::unique_ptr<COrvaneDoc> doc = bench::MakeDocument(kLargeSteps);
    CCmmCalibrationTemplate plan = doc->GetCalTemplate();
    plan.SetCompModels(0, plan.GetTempCompModel());
    plan.UseStdDeflection(0);
    doc->SetCalTemplate(plan);
    // The program's own models, as the application gives its document.
    doc->SetErrorMapHook(ErrorMapModels());
    doc->InitializeErrorMap(0);
    return doc;
}

// The median time of each switch over several rounds through all views.
std::map<unsigned, double> SwitchTimes(CMainFrame& frame) {
    std::map<unsigned, std::vector<double>> times;
    for (int round = 0; round < kRounds; ++round)
        for (auto [id, name] : kViews)
            times[id].push_back(SwitchMs(frame, id));
    std::map<unsigned, double> medians;
    for (auto& [id, t] : times)
        medians[id] = bench::Median(t);
    return medians;
}

// F9 as the key gives it, until the shown view has painted again.
double CalculateMs(CMainFrame& frame) {
    const auto start = std::chrono::steady_clock::now();
    frame.Commands().Execute(cmd::kCalculateErrorMap);
    if (QWidget* view = frame.CurrentView())
        view->repaint();
    QApplication::processEvents();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The computation alone, on a document of the same size that no window shows.
double ComputeMs(COrvaneDoc& doc) {
    const auto start = std::chrono::steady_clock::now();
    if (!CErrorMapCommands::OnCalibrationCalculateVolcomp(doc))
        return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const std::string home = bench::MakeBenchHome();
    if (home.empty())
        return 1;
    const std::string path = home + "/Large.ovd";
    const size_t bytes = bench::SaveDocument(*LargeDocument(), path);
    if (bytes == 0)
        return 1;

    fw::qt::GuardedApplication qapp(argc, argv);
    QApplication::setOrganizationName("Trelmark");
    QApplication::setApplicationName("Orvane");
    fw::qt::QtSettingsStore settings;
    fw::NullEventLog eventLog;
    COrvaneApp app(settings, eventLog);
    if (!app.InitInstance({}))
        return 1;
    bench::Settle(500);
    const std::map<unsigned, double> empty = SwitchTimes(*app.MainFrame());
    if (!app.OpenDocumentFile(path))
        return 1;
    bench::Settle(500);
    const std::map<unsigned, double> large = SwitchTimes(*app.MainFrame());
    app.MainFrame()->OnChooseView(cmd::kViewGraphErrorMap);
    std::vector<double> f9, own;
    const std::unique_ptr<COrvaneDoc> alone = LargeDocument();
    for (int round = 0; round < kRounds; ++round) {
        f9.push_back(CalculateMs(*app.MainFrame()));
        own.push_back(ComputeMs(*alone));
    }
    app.ExitInstance();

    double worst = 0.0;
    for (auto [id, name] : kViews) {
        std::printf("switch to the %-20s empty document %7.2f ms, %zu-byte document %7.2f ms\n", name,
                    empty.at(id), bytes, large.at(id));
        worst = std::max(worst, large.at(id) - empty.at(id));
    }
    if (bench::Median(own) < 0.0) {
        std::printf("the error map of the large document could not be computed\n");
        return 1;
    }
    std::printf("F9 on the %zu-byte document %7.2f ms, its computation alone %7.2f ms\n", bytes,
                bench::Median(f9), bench::Median(own));
    worst = std::max(worst, bench::Median(f9) - bench::Median(own));
    std::printf("largest cost of the document to a switch or to F9 / %.0f ms: %.2f (at most 1)\n", kBudgetMs,
                worst / kBudgetMs);
    std::fflush(stdout);
    fw::Process::Run({"rm", "-rf", home}, {}, fw::Process::kInfinite);
    return 0;
}
