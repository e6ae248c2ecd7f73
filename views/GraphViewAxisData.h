#pragma once

#include "views/AxisDataGraph.h"
#include "views/GraphView.h"

#include <cstdint>
#include <functional>
#include <optional>

// The measured-data graph of one axis record: every run used in the error map for the shown
// error type as one curve per direction, or the temperatures of every run, with slope and
// hysteresis removal, the average line and the shaded offsets the document's toggles ask for.
class CGraphViewAxisData : public CGraphView {
public:
    CGraphViewAxisData(COrvaneDoc& document, CViewHost& host, QWidget* parent = nullptr);

    void SetAxisData(const CAxisData& axis, const std::string& serialLabel);
    void SetDataType(int type);
    // The document's display axis, its CMM serial number and display error type; repaints when asked.
    void LoadFromDocument(bool repaint = true);
    // Run before each paint; the graph frame refreshes the shown axis from the document there.
    void SetBeforePaint(std::function<void()> hook) { m_beforePaint = std::move(hook); }
    const CAxisDataGraph& Graph() {
        KeepCurrent();
        return m_graph;
    }
    AxisDataGraphFlags Flags() const;

    // One curve as the graph draws it.
    static void DrawCurve(QPainter& painter, const GraphCurve& curve);

    void OnUpdate(CDocumentView* sender, int hint) override;
    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;

protected:
    void OnDraw(QPainter& painter) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A graph that shows the document's axis takes it again once the document's axes changed: the
    // one it shows may be gone.
    void KeepCurrent();
    // Everything over the background once the layout has its rectangles.
    void DrawPlot(QPainter& painter, const CAxisDataGraph::Plot& plot, const AxisDataGraphFlags& flags);
    static uint64_t FlagBits(const AxisDataGraphFlags& flags);
    void DrawCurves(QPainter& painter, const std::vector<GraphCurve>& curves);
    void DrawEnvLegend(QPainter& painter);

    // Which document axis the graph holds, when it holds one loaded from the document.
    struct Loaded {
        uint64_t revision = 0;
        int32_t index = 0;
        std::string serial;
        bool operator==(const Loaded&) const = default;
    };

    CAxisDataGraph m_graph;
    std::optional<Loaded> m_loaded;
    std::function<void()> m_beforePaint;
    std::string m_lastStatus;
    // The whole plot over the axes picture the base keeps.
    CGraphPicture m_plotPicture{CGraphPicture::Keep::kSecondPaint};
};
