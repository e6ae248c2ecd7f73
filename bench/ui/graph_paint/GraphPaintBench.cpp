// One paint of the measured-data graph (average line on) into an offscreen image, as the graph
// frame paints it (the axis reloaded from the document first), at the sizes calibrations reach:
// eight runs of 400 and of 2,000 steps, and one run of 16,500 and of 100,000 steps; against the
// 16 ms of one frame at 60 Hz and the floor of filling that image once.
#include "bench/common/RatioReporter.h"
#include "document/OrvaneDoc.h"
#include "views/GraphViewAxisData.h"
#include "views/StandaloneViewHost.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr double kIncrement = 2.5;
constexpr double kFrameMs = 16.0;
const QSize kImageSize(1280, 800);

CAxisData MeasuredAxis(int runs, int points) {
    CAxisData axis(AT_RIGID, "X - Axis");
    axis.SetAOM(AOM_X);
    axis.SetNominalIncrement(kIncrement);
    axis.SetNominalLimits(kIncrement * points, 0.0, 1.0);
    axis.SetLimits(kIncrement * points, 0.0);
    for (int r = 0; r < runs; ++r) {
        for (int i = 0; i < points; ++i) {
            const double c = kIncrement * i;
            CStepData step(AOM_X, c, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
            // A slow curve with the noise of a real reading on it.
            for (int k = 0; k < kNoOfDataTypes; ++k)
                step.SetData(k,
                             (k < 3 ? 1e-3 : 1e-6) * (std::sin(0.01 * c / (points / 400.0) + k + 0.1 * r) +
                                                      0.05 * std::sin(7.3 * i)),
                             1);
            axis.AddTail(r, step, RUN_OUTWARD, DTB_ALL);
            axis.AddTail(r, step, RUN_RETURN, DTB_ALL);
        }
        axis.SetRequiredSteps(r, uint32_t(points));
        for (int k = 0; k < kNoOfDataTypes; ++k)
            axis.SetUsageInEM(r, k, 1);
    }
    return axis;
}

struct Scene {
    Scene(int runs, int points) : image(kImageSize, QImage::Format_RGB32) {
        const CAxisData axis = MeasuredAxis(runs, points);
        document.AddTailAxisData(&axis, false);
        document.SetAverageLine(1);
        document.SetDisplayAxisIndex(0);
        document.SetDisplayDataType(DT_LINEAR);
        view = std::make_unique<CGraphViewAxisData>(document, host);
        view->LoadFromDocument(false);
    }
    COrvaneDoc document;
    CStandaloneViewHost host;
    std::unique_ptr<CGraphViewAxisData> view;
    QImage image;
};

Scene& TheScene(int runs, int points) {
    static std::map<std::pair<int, int>, std::unique_ptr<Scene>> scenes;
    auto& scene = scenes[{runs, points}];
    if (!scene)
        scene = std::make_unique<Scene>(runs, points);
    return *scene;
}

void BM_GraphPaint(benchmark::State& state) {
    Scene& scene = TheScene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        // What the graph frame does before each paint.
        scene.view->LoadFromDocument(false);
        QPainter painter(&scene.image);
        scene.view->Render(painter, scene.image.rect(), 96, 96);
        painter.end();
        benchmark::DoNotOptimize(scene.image.constBits());
    }
}
BENCHMARK(BM_GraphPaint)
    ->ArgNames({"runs", "steps"})
    ->Args({8, 400})
    ->Args({8, 2000})
    ->Args({1, 16500})
    ->Args({1, 100000})
    ->Unit(benchmark::kMillisecond);

// The first paint after the document's axis changed: the frame takes the new record and the
// graph walks its steps again.
void BM_GraphPaintAfterChange(benchmark::State& state) {
    Scene& scene = TheScene(int(state.range(0)), int(state.range(1)));
    const CAxisData axis = scene.document.GetAxis(0);
    for (auto _ : state) {
        state.PauseTiming();
        scene.document.SetAxisDataAt(0, axis, false);
        state.ResumeTiming();
        scene.view->LoadFromDocument(false);
        QPainter painter(&scene.image);
        scene.view->Render(painter, scene.image.rect(), 96, 96);
        painter.end();
        benchmark::DoNotOptimize(scene.image.constBits());
    }
}
BENCHMARK(BM_GraphPaintAfterChange)
    ->ArgNames({"runs", "steps"})
    ->Args({8, 2000})
    ->Args({1, 16500})
    ->Args({1, 100000})
    ->Unit(benchmark::kMillisecond);

// The floor: the same reduced curves the graph draws, each drawn in one call by a bare painter on a
// cleared image of the same size. The runs are polylines; the wide average line is its segments
// without caps, as the graph draws it (a wide polyline's joins would cost many times more).
void BM_BarePolylines(benchmark::State& state) {
    Scene& scene = TheScene(int(state.range(0)), int(state.range(1)));
    {
        QPainter painter(&scene.image);
        scene.view->Render(painter, scene.image.rect(), 96, 96);
    }
    CGraphLayout layout = scene.view->Layout();
    const AxisDataGraphFlags flags = scene.view->Flags();
    const CAxisDataGraph& graph = scene.view->Graph();
    struct Line {
        QPen pen;
        QPolygon points;
        QList<QLine> segments;
    };
    std::vector<Line> lines;
    for (const GraphCurve& curve : graph.ErrorCurves(graph.Prepare(flags, layout), flags, layout)) {
        Line line;
        line.pen =
            QPen(QColor(curve.colour.r, curve.colour.g, curve.colour.b), curve.width,
                 curve.dashed ? Qt::DashLine : Qt::SolidLine, curve.width > 1 ? Qt::FlatCap : Qt::SquareCap);
        for (size_t i = 0; i < curve.points.size(); ++i) {
            const QPoint p(curve.points[i].x, curve.points[i].y);
            if (curve.width > 1 && i > 0)
                line.segments << QLine(line.points.back(), p);
            line.points << p;
        }
        lines.push_back(line);
    }
    QImage image(kImageSize, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const Line& line : lines) {
            painter.setPen(line.pen);
            if (line.segments.isEmpty())
                painter.drawPolyline(line.points);
            else
                painter.drawLines(line.segments);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BarePolylines)
    ->ArgNames({"runs", "steps"})
    ->Args({8, 2000})
    ->Args({1, 16500})
    ->Args({1, 100000})
    ->Unit(benchmark::kMillisecond);

void BM_ImageFill(benchmark::State& state) {
    QImage image(kImageSize, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ImageFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto& t = reporter.times;
    const char* large[] = {"BM_GraphPaint/runs:1/steps:16500", "BM_GraphPaint/runs:1/steps:100000",
                           "BM_GraphPaintAfterChange/runs:1/steps:16500",
                           "BM_GraphPaintAfterChange/runs:1/steps:100000"};
    for (const char* name : large)
        if (!t.count(name))
            return 0; // a filtered run: no ratio to give
    printf("repaint at 16,500 steps %.2f ms, at 100,000 steps %.2f ms\n", t[large[0]], t[large[1]]);
    printf("first paint after a change at 16,500 steps %.2f ms, at 100,000 steps %.2f ms\n", t[large[2]],
           t[large[3]]);
    printf(
        "slowest large repaint / %.0f ms frame: %.2f, slowest first paint after a change: %.2f (at most 1)\n",
        kFrameMs, std::max(t[large[0]], t[large[1]]) / kFrameMs,
        std::max(t[large[2]], t[large[3]]) / kFrameMs);
    // Against the bare painter drawing the same reduced curves.
    double worstChange = 0.0;
    double worstRepaint = 0.0;
    for (const char* size : {"runs:8/steps:2000", "runs:1/steps:100000"}) {
        const std::string at = std::string("/") + size;
        const double bare = t["BM_BarePolylines" + at];
        const double change = t["BM_GraphPaintAfterChange" + at];
        const double repaint = t["BM_GraphPaint" + at];
        if (!bare || !change || !repaint)
            return 0;
        worstChange = std::max(worstChange, change / bare);
        worstRepaint = std::max(worstRepaint, repaint / bare);
        printf("%s: bare painter %.2f ms, first paint after a change / bare %.2f, repaint / bare %.2f\n",
               size, bare, change / bare, repaint / bare);
    }
    printf("worst of 8 x 2,000 and 1 x 100,000 steps: first paint after a change / bare painter %.2f (at "
           "most 2), "
           "repaint / bare painter %.2f (at most 1.2)\n",
           worstChange, worstRepaint);
    return 0;
}
