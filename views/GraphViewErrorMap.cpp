/*
 * Draws one axis and component of the document's error map as a curve with diamond markers,
 * optional offset bands, a header and an annotation box. Fetch reads the series and records which
 * map it came from. OnDraw draws only while the document's map is that same map; otherwise it
 * posts a deferred Fetch and repaint, so the map is never read during a paint. Failures noticed
 * while fetching are held and shown after the paint by a queued message box, once per distinct
 * text. The truncation and offset-line commands flip document flags and repaint.
 */
#include "views/GraphViewErrorMap.h"

#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "errormap/ErrorMap.h"
#include "framework/core/Prompt.h"
#include "framework/qt/CommandUi.h"
#include "framework/qt/QtText.h"
#include "views/EnglishDate.h"
#include "views/HeldNotice.h"
#include "widgets/QtRect.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

const QColor kMapCurveColour(255, 40, 10);
const QColor kOffsetColour(210, 210, 210);
const QColor kGridColour(192, 192, 192);

} // namespace

CGraphViewErrorMap::CGraphViewErrorMap(COrvaneDoc& document, CViewHost& host, QWidget* parent)
    : CGraphView(document, host, parent) {
    setObjectName("CGraphViewErrorMap");
}

void CGraphViewErrorMap::SetDisplay(enAxis axis, int component) {
    m_axis = axis;
    m_component = component;
    Fetch();
    update();
}

bool CGraphViewErrorMap::MapCalculated() const {
    const CErrorMap* map = m_document.GetErrorMap();
    return map && map->IsCalculated();
}

void CGraphViewErrorMap::Fetch() {
    // Clearing the flag makes any deferred fetch posted earlier by OnDraw do nothing once this
    // direct fetch has run.
    m_fetchPosted = false;
    CErrorMap* map = m_document.GetErrorMap();
    // The map is recorded even when no data follows, so OnDraw does not keep posting fetches for
    // the same map.
    m_fetchedMap = map;
    m_haveData = false;
    m_series = {};
    m_series.axis = m_axis;
    m_series.component = m_component;
    // No map, no axis, or a map not yet calculated leaves an empty series with m_haveData false.
    if (!map || m_axis == AXIS_NONE || !map->IsCalculated())
        return;
    m_series.start = map->GetStartPosition(m_axis);
    m_series.increment = map->GetIncrement(m_axis);
    // A modified map computes again here; its failure waits until the view has painted.
    CHeldNotice held;
    m_haveData = map->GetErrorMap(m_axis, m_component, m_series.values) != 0;
    // A held notice is kept for ShowFailureLater. A clean success forgets the last failure shown,
    // so the same failure can be shown again later.
    if (!held.Text().empty()) {
        m_pendingFailure = held.Text();
        m_failureStyle = held.Style();
    } else if (m_haveData) {
        m_lastShownFailure.clear();
    }
}

int CGraphViewErrorMap::GetCurrData(std::vector<double>& out) const {
    // Nothing is returned when the document's map differs from the one fetched. The values are
    // copied, so truncation never alters m_series.
    if (!m_document.GetErrorMap() || m_document.GetErrorMap() != m_fetchedMap || !m_haveData)
        return 0;
    out = m_series.values;
    if (m_document.GetEMTruncation())
        CErrorMapGraph::TruncateTail(out);
    return 1;
}

void CGraphViewErrorMap::OnUpdate(CDocumentView* sender, int hint) {
    if (hint == hint::kDisplaySelection) {
        SetDisplay(m_document.GetDisplayAxisSlot(), m_document.GetDisplayDataType());
    } else if (hint == hint::kDocumentLoaded) {
        // Dropping the pointer without a fetch makes the next paint, on seeing the new document's
        // map, post one.
        m_fetchedMap = nullptr;
        m_haveData = false;
        m_series = {};
    } else {
        // Any other change may have given the document another map, or recomputed this one.
        Fetch();
    }
    CGraphView::OnUpdate(sender, hint);
}

bool CGraphViewErrorMap::OnUpdateCommand(fw::qt::CommandUi& ui) {
    switch (ui.Id()) {
    case cmd::kTruncateTail:
    case cmd::kOffsetLines: {
        // Both commands need a calculated map; their check shows only while they are enabled.
        const bool enabled = MapCalculated();
        ui.Enable(enabled);
        const int flag =
            ui.Id() == cmd::kTruncateTail ? m_document.GetEMTruncation() : m_document.GetOffsetLines();
        ui.SetCheck(enabled && flag != 0);
        return true;
    }
    default:
        return CGraphView::OnUpdateCommand(ui);
    }
}

bool CGraphViewErrorMap::OnCommand(unsigned id) {
    switch (id) {
    case cmd::kTruncateTail:
        // Truncation is applied in GetCurrData at each draw, so a repaint is enough and no fetch
        // is needed.
        m_document.SetEMTruncation(m_document.GetEMTruncation() ? 0 : 1);
        update();
        return true;
    case cmd::kOffsetLines:
        m_document.SetOffsetLines(m_document.GetOffsetLines() ? 0 : 1);
        update();
        return true;
    default:
        return CGraphView::OnCommand(id);
    }
}

void CGraphViewErrorMap::paintEvent(QPaintEvent* event) {
    // The view paints first, and only then is a held failure queued.
    CGraphView::paintEvent(event);
    ShowFailureLater();
}

void CGraphViewErrorMap::ShowFailureLater() {
    if (m_pendingFailure.empty())
        return;
    // Taking the text out empties the pending slot, so it is queued at most once.
    const std::string text = std::exchange(m_pendingFailure, std::string());
    // The same failure again (every hint reads the map anew) is not shown twice in a row.
    if (text == m_lastShownFailure)
        return;
    m_lastShownFailure = text;
    const unsigned style = m_failureStyle;
    // A zero-delay timer runs the box from the event loop, outside paintEvent; the lambda holds
    // its own copies of the text and style.
    QTimer::singleShot(0, [text, style] { fw::MessageBox(text, style); });
}

void CGraphViewErrorMap::DrawCentred(QPainter& painter, const char* text) {
    // Records which state message the paint showed; OnDraw clears it on each paint.
    m_stateText = text;
    painter.setFont(Font(GraphFont::kAxisTitle, 400));
    painter.setPen(Qt::black);
    const PixelRect& d = Layout().DrawingRect();
    painter.drawText(ToQRect(d), Qt::AlignCenter | Qt::TextSingleLine, fw::qt::ToQString(text));
}

void CGraphViewErrorMap::OnDraw(QPainter& painter) {
    m_stateText.clear();
    RecalcRects(painter);
    const PixelRect& d = Layout().DrawingRect();
    painter.fillRect(ToQRect(d), BackgroundColour());
    painter.setBackgroundMode(Qt::TransparentMode);
    const CErrorMap* map = m_document.GetErrorMap();
    // Without a map or an axis, only the background is painted.
    if (!map || m_axis == AXIS_NONE)
        return;
    if (!map->IsCalculated()) {
        DrawCentred(painter, kNotCalculated);
        return;
    }
    if (map->GetIncrement(m_axis) == 0.0) {
        DrawCentred(painter, kNoData);
        return;
    }
    m_unitFactor = CErrorMapGraph::UnitFactor(m_component);
    // A component whose factor is zero draws nothing past the background.
    if (m_unitFactor == 0.0)
        return;
    if (map != m_fetchedMap) {
        // Another map than the one read: it is read after this paint, never during it.
        if (!m_fetchPosted) {
            m_fetchPosted = true;
            QPointer<CGraphViewErrorMap> self(this);
            QTimer::singleShot(0, this, [self] {
                // The QPointer guards against the view being gone, and the flag against a direct
                // Fetch having already run.
                if (self && self->m_fetchPosted) {
                    self->Fetch();
                    self->update();
                }
            });
        }
        return;
    }
    // A copy whose values GetCurrData replaces with the possibly truncated series.
    CErrorMapGraph::Series shown = m_series;
    if (GetCurrData(shown.values) == 0)
        return;
    // The layout's range must be set before the base draws the axes from it.
    CErrorMapGraph::SetupGraph(shown, m_document.GetDisplayDataType(), Layout());
    CGraphView::OnDraw(painter);
    DrawHeader(painter, *map);
    if (m_document.GetOffsetLines())
        DrawOffsetAreas(painter, *map);
    // Drawn last, so the curve lies over the header and the bands.
    DrawErrorMapData(painter, *map);
}

void CGraphViewErrorMap::DrawHeader(QPainter& painter, const CErrorMap& map) {
    QFont font(fw::qt::ToQString(Layout().FontFace()));
    font.setPixelSize(std::max(1, CGraphLayout::FontPixels(12, DpiY())));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const PixelRect& p = Layout().PlotRect();
    // The header runs 5 pixels below the top of the drawing area: the serial number at the plot's
    // left in the curve colour, today's date at its right in black.
    const int y = Layout().DrawingRect().top + 5;
    painter.setPen(kMapCurveColour);
    DrawString(painter, p.left, y, 0, GA_LEFT, GA_TOP, "Serial Number: " + map.GetSerialNo());
    painter.setPen(Qt::black);
    DrawString(painter, p.right, y, 0, GA_RIGHT, GA_TOP, EnglishDateNow("%B %d, %Y"));
}

void CGraphViewErrorMap::DrawOffsetAreas(QPainter& painter, const CErrorMap& map) {
    const CGraphLayout& l = Layout();
    // save and restore keep this pen and brush from leaking into later drawing.
    painter.save();
    painter.setPen(QPen(kOffsetColour, 1, Qt::SolidLine));
    painter.setBrush(QBrush(kOffsetColour, Qt::DiagCrossPattern));
    auto band = [&](double from, double to) {
        // Empty or reversed spans are skipped; for example, a negative limit at or below XMin
        // gives no left band. Each band covers the full height from YMax to YMin.
        if (!(to > from))
            return;
        const QPoint a(l.DataToPixelX(from), l.DataToPixelY(l.YMax()));
        const QPoint b(l.DataToPixelX(to), l.DataToPixelY(l.YMin()));
        painter.drawRect(QRect(a, b));
    };
    // Every document axis that maps onto the shown axis adds bands outside its limits, so several
    // matching axes can overlap.
    for (int i = 0; i < m_document.GetAxisCount(); ++i) {
        const CAxisData axis = m_document.GetAxis(i);
        const auto mapAxis = CErrorMapGraph::MapAxisOf(axis.GetAOM(), m_axis, map.GetMachineType());
        if (!mapAxis || *mapAxis != m_axis)
            continue;
        double positive = 0.0;
        double negative = 0.0;
        axis.GetLimits(positive, negative);
        band(l.XMin(), negative);
        band(positive, l.XMax());
    }
    painter.restore();
}

void CGraphViewErrorMap::DrawErrorMapData(QPainter& painter, const CErrorMap& map) {
    std::vector<double> values;
    if (GetCurrData(values) == 0)
        return;
    const CGraphLayout& l = Layout();
    QPolygon line;
    std::vector<GraphPoint> points;
    for (size_t i = 0; i < values.size(); ++i) {
        GraphPoint at;
        // Sample i sits at start + i × increment. For example, with start −100 and increment 25, i
        // = 3 is −25, and its value is scaled by m_unitFactor. Points ToPixel rejects are left
        // out, so the line joins their neighbours.
        if (l.ToPixel(m_series.start + double(i) * m_series.increment, values[i] * m_unitFactor, at)) {
            points.push_back(at);
            line << QPoint(at.x, at.y);
        }
    }
    painter.setPen(QPen(kMapCurveColour, 2, Qt::SolidLine));
    painter.drawPolyline(line);
    for (GraphPoint at : points)
        DrawMarker(painter, at, MK_DIAMOND, kMapCurveColour, 2);

    const std::string text = CErrorMapGraph::Annotation(m_axis, m_component, m_document.GetFixCorrData(),
                                                        map.IsStdDeflectionUsed() != 0,
                                                        map.GetStdDeflection(), map.GetMachineType());
    // With no annotation text, no box is drawn.
    if (text.empty())
        return;
    QFont font(fw::qt::ToQString(Layout().FontFace()));
    font.setPixelSize(std::max(1, CGraphLayout::FontPixels(12, DpiY())));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const GraphSize e = Extent(painter, text);
    const PixelRect& p = l.PlotRect();
    const int u = DpiY() / 20;
    // A one-line box, 2u plus the text extent in each direction; at 96 dpi, u = 4 pixels.
    const QRect box(QPoint(p.right - 3 * u - e.cx, p.top + u), QPoint(p.right - u, p.top + 3 * u + e.cy));
    painter.setPen(QPen(kGridColour, 1, Qt::SolidLine));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(kMapCurveColour);
    DrawString(painter, box.left() + u, box.top() + u, 0, GA_LEFT, GA_TOP, text);
}
