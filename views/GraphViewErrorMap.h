#pragma once

#include "views/ErrorMapGraph.h"
#include "views/GraphView.h"

class CErrorMap;

// The plot of the error-map view: one component of one map axis of the document's computed map,
// as a line with diamond markers, with the offset areas of the axis records, the fixture
// correction or the standard deflection in a box and the machine's serial number above.
// The map is read on the document's update hints, never while painting; a map that fails to
// compute is reported once, after the paint.
class CGraphViewErrorMap : public CGraphView {
public:
    // The operator learns how to make the map, not only that it is missing.
    static constexpr const char* kNotCalculated = "Errormap data not calculated... Calculate it with F9.";
    static constexpr const char* kNoData = "Errormap for the selected axis contains no data...";

    CGraphViewErrorMap(COrvaneDoc& document, CViewHost& host, QWidget* parent = nullptr);

    // Shows that map axis and component; the map is read again.
    void SetDisplay(enAxis axis, int component);
    enAxis MapAxis() const { return m_axis; }
    int Component() const { return m_component; }
    // 0 without a map (or when it could not be read); else 1 and the values of the shown
    // component, the tail cut when the document asks for it.
    int GetCurrData(std::vector<double>& out) const;
    // The text the last paint showed instead of a plot (empty when it drew one or nothing).
    const std::string& StateText() const { return m_stateText; }
    // The failure of the last read that waits to be shown after the paint.
    const std::string& PendingFailure() const { return m_pendingFailure; }

    void OnUpdate(CDocumentView* sender, int hint) override;
    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

protected:
    void OnDraw(QPainter& painter) override;
    QString PrintedName() const override { return "Error Map"; }
    void paintEvent(QPaintEvent* event) override;

private:
    void Fetch();
    bool MapCalculated() const;
    void DrawCentred(QPainter& painter, const char* text);
    void DrawHeader(QPainter& painter, const CErrorMap& map);
    void DrawOffsetAreas(QPainter& painter, const CErrorMap& map);
    void DrawErrorMapData(QPainter& painter, const CErrorMap& map);
    void ShowFailureLater();

    enAxis m_axis = AXIS_NONE;
    int m_component = 0;
    double m_unitFactor = 1.0;
    // What the last read gave: the map it read, whether it could, and the series.
    const CErrorMap* m_fetchedMap = nullptr;
    bool m_haveData = false;
    CErrorMapGraph::Series m_series;
    std::string m_stateText;
    std::string m_pendingFailure;
    unsigned m_failureStyle = 0;
    std::string m_lastShownFailure;
    bool m_fetchPosted = false;
};
