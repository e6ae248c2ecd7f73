// One paint of the measured-data graph (eight runs of 400 steps, average line on) into an
// offscreen image, against the floor of filling that image once.
#include "document/OrvaneDoc.h"
#include "views/GraphViewAxisData.h"
#include "views/StandaloneViewHost.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRuns = 8;
constexpr int kPoints = 400;
constexpr double kIncrement = 2.5;
const QSize kImageSize(1280, 800);

CAxisData MeasuredAxis(enAxisOfMeasurement aom) {
    CAxisData axis(AT_RIGID, aom == AOM_X ? "X - Axis" : aom == AOM_Y ? "Y - Axis" : "Z - Axis");
    axis.SetAOM(aom);
    axis.SetNominalIncrement(kIncrement);
    axis.SetNominalLimits(1000.0, 0.0, 1.0);
    axis.SetLimits(1000.0, 0.0);
    for (int r = 0; r < kRuns; ++r) {
        for (int i = 0; i < kPoints; ++i) {
            const double c = kIncrement * i;
            double xyz[3] = {0.0, 0.0, 0.0};
            xyz[aom] = c;
            CStepData step(aom, xyz[0], xyz[1], xyz[2], 0, 0, 0, 0, 0, 0, CWeatherData());
            for (int k = 0; k < kNoOfDataTypes; ++k)
                step.SetData(k, (k < 3 ? 1e-3 : 1e-6) * std::sin(0.01 * c + k + 0.1 * r), 1);
            axis.AddTail(r, step, RUN_OUTWARD, DTB_ALL);
            axis.AddTail(r, step, RUN_RETURN, DTB_ALL);
        }
        axis.SetRequiredSteps(r, kPoints);
        for (int k = 0; k < kNoOfDataTypes; ++k)
            axis.SetUsageInEM(r, k, 1);
    }
    return axis;
}

struct Scene {
    Scene() : image(kImageSize, QImage::Format_RGB32) {
        for (enAxisOfMeasurement aom : {AOM_X, AOM_Y, AOM_Z}) {
            const CAxisData axis = MeasuredAxis(aom);
            document.AddTailAxisData(&axis, false);
        }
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

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_GraphPaint(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        QPainter painter(&scene.image);
        scene.view->Render(painter, scene.image.rect(), 96, 96);
        painter.end();
        benchmark::DoNotOptimize(scene.image.constBits());
    }
}
BENCHMARK(BM_GraphPaint)->Unit(benchmark::kMillisecond);

void BM_ImageFill(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.image.fill(Qt::white);
        benchmark::DoNotOptimize(scene.image.constBits());
    }
}
BENCHMARK(BM_ImageFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
