#include "views/GraphScreens.h"

#include "document/OrvaneDoc.h"
#include "shell/screens/DemoDocument.h"
#include "views/OrvaneViewGraph.h"
#include "views/StandaloneViewHost.h"

#include <QHBoxLayout>

#include <cmath>
#include <memory>

namespace {

// Air and material temperatures for every step, so that the environment graph has curves: the
// room warms slowly along each run, the part lags behind the air.
void AddTemperatures(COrvaneDoc& document) {
    for (int i = 0; i < document.GetAxisCount(); ++i) {
        CAxisData axis = document.GetAxis(i);
        for (int run = 0; run < kMaxNoOfRuns; ++run)
            for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
                int k = 0;
                for (CAxisData::Position pos = axis.GetHeadPosition(run, dir); !pos.IsNull(); ++k) {
                    const CAxisData::Position at = pos;
                    CStepData step = axis.GetNext(run, pos, dir);
                    CWeatherData weather = step.GetWeatherData();
                    const double minutes = run * 20.0 + (dir == RUN_RETURN ? 10.0 : 0.0) + k;
                    weather.SetAirTemperature(20.05 + 0.004 * minutes + 0.02 * std::sin(minutes / 3.0));
                    weather.SetMatTemperature(0, 19.92 + 0.003 * minutes);
                    weather.SetMatTemperature(1, 19.96 + 0.003 * minutes);
                    step.SetWeatherData(weather);
                    axis.SetAt(run, at, step, dir, 0, 0, 0);
                }
            }
        document.SetAxisData(&axis, false);
    }
}

// The graph view together with the document and host it shows, owned by one window.
class DemoGraphWindow : public QWidget {
public:
    explicit DemoGraphWindow(int errorType) : m_document(CDemoDocument::Make()) {
        setObjectName("COrvaneViewGraph");
        m_host.AppData().SetGraphTreeWidth(200);
        AddTemperatures(*m_document);
        m_document->SetDisplayDataType(errorType);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new COrvaneViewGraph(*m_document, m_host, this);
        layout->addWidget(m_view);
        resize(1100, 680);
    }
    // The view goes first: it hands its tree width to the host as it leaves.
    ~DemoGraphWindow() override { delete m_view; }

private:
    std::unique_ptr<COrvaneDoc> m_document;
    CStandaloneViewHost m_host;
    COrvaneViewGraph* m_view = nullptr;
};

} // namespace

ScreenCatalog GraphScreens() {
    return {{"COrvaneViewGraph", [] { return new DemoGraphWindow(DT_LINEAR); }},
            {"COrvaneViewGraph_Environment", [] { return new DemoGraphWindow(6); }}};
}
