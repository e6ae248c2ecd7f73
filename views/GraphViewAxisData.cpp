/*
 * Draws one axis record's measured data on the base graph. LoadFromDocument copies the document's
 * display axis into m_graph only when the revision, axis index or serial it last loaded has
 * changed, and KeepCurrent repeats that check on every draw and command update. OnDraw has m_graph
 * prepare a plot from the document's toggles and the layout, passes a changed status text to the
 * host, then paints either the bare background or the axes and data. A kept picture is reused
 * while the graph's generation, data type and flags stay the same. Commands are enabled by what
 * the shown axis holds.
 */
#include "views/GraphViewAxisData.h"

#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/core/Format.h"
#include "framework/qt/CommandUi.h"
#include "framework/qt/QtText.h"
#include "views/ViewHost.h"
#include "widgets/QtColor.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

CGraphViewAxisData::CGraphViewAxisData(COrvaneDoc& document, CViewHost& host, QWidget* parent)
    : CGraphView(document, host, parent) {
    setObjectName("CGraphViewAxisData");
}

// The graph now holds data that did not come from the document, so m_loaded is cleared and
// KeepCurrent leaves it alone until LoadFromDocument runs.
void CGraphViewAxisData::SetAxisData(const CAxisData& axis, const std::string& serialLabel) {
    m_graph.SetAxisData(axis, serialLabel);
    m_loaded.reset();
    update();
}

void CGraphViewAxisData::SetDataType(int type) {
    m_graph.SetDataType(type);
    update();
}

void CGraphViewAxisData::LoadFromDocument(bool repaint) {
    // Any difference in revision, display axis index or serial number forces a reload.
    const Loaded now{m_document.AxesRevision(), m_document.GetDisplayAxisIndex(),
                     m_document.GetCalInfo().GetCmmSerialNo()};
    // The frame reloads before every paint; the graph shows the document's own axis, without a
    // copy of its many thousand steps, and takes it again whenever the document's axes change.
    if (!m_loaded || !(*m_loaded == now)) {
        // With no display axis, the graph is emptied but still carries the serial label.
        if (const CAxisData* axis = m_document.FindDisplayAxis())
            m_graph.ShowAxis(*axis, now.serial);
        else
            m_graph.SetAxisData(CAxisData(), now.serial);
        m_loaded = now;
    }
    // The data type is not part of Loaded, so it is applied on every call, even when the axis is
    // kept.
    m_graph.SetDataType(m_document.GetDisplayDataType());
    if (repaint)
        update();
}

AxisDataGraphFlags CGraphViewAxisData::Flags() const {
    AxisDataGraphFlags flags;
    flags.removeSlope = m_document.GetRemoveSlope() != 0;
    flags.removeHysteresis = m_document.GetRemoveHysteresis() != 0;
    flags.averageLine = m_document.GetAverageLine() != 0;
    flags.smoothAverageLine = m_document.GetSmoothAverageLine() != 0;
    flags.offsetLines = m_document.GetOffsetLines() != 0;
    flags.collecting = m_host.IsCollectingData() != 0;
    return flags;
}

// Selection hints reload without a repaint of their own, and every hint still reaches the base.
void CGraphViewAxisData::OnUpdate(CDocumentView* sender, int hint) {
    switch (hint) {
    case hint::kDisplaySelection:
    case hint::kAxisTreeSelection:
        LoadFromDocument(false);
        break;
    case hint::kDocumentLoaded:
        m_graph.SetAxisData(CAxisData(), std::string());
        // Clearing the key leaves the graph empty, and KeepCurrent does not reload it, until a
        // selection hint or a LoadFromDocument call, such as the before-paint hook, takes the new
        // document's axis.
        m_loaded.reset();
        break;
    default:
        break;
    }
    CGraphView::OnUpdate(sender, hint);
}

void CGraphViewAxisData::KeepCurrent() {
    // Only the revision is compared; index and serial changes arrive through the selection hints.
    if (m_loaded && m_loaded->revision != m_document.AxesRevision())
        LoadFromDocument(false);
}

bool CGraphViewAxisData::OnUpdateCommand(fw::qt::CommandUi& ui) {
    // Enabling is judged on the current axis, not on one the document may have dropped.
    KeepCurrent();
    const CAxisData& axis = m_graph.Axis();
    switch (ui.Id()) {
    case cmd::kRemoveSlope:
    case cmd::kAverageLine:
    case cmd::kSmoothAverageLine:
        ui.Enable(CAxisDataGraph::HasReturnRun0(axis));
        return true;
    case cmd::kRemoveHysteresis:
        ui.Enable(CAxisDataGraph::CanRemoveHysteresis(axis));
        return true;
    // The check is shown only while the item is enabled, so a disabled item never appears ticked.
    case cmd::kOffsetLines: {
        const bool enabled = CAxisDataGraph::HasReturnRun0(axis);
        ui.Enable(enabled);
        ui.SetCheck(enabled && m_document.GetOffsetLines() != 0);
        return true;
    }
    default:
        return CGraphView::OnUpdateCommand(ui);
    }
}

void CGraphViewAxisData::paintEvent(QPaintEvent* event) {
    // The hook runs before the base paint, so a refresh it makes shows in this same paint.
    if (m_beforePaint)
        m_beforePaint();
    CGraphView::paintEvent(event);
}

void CGraphViewAxisData::OnDraw(QPainter& painter) {
    KeepCurrent();
    const AxisDataGraphFlags flags = Flags();
    const CAxisDataGraph::Plot plot = m_graph.Prepare(flags, Layout());
    // Only a change is forwarded, and an empty status is recorded but not sent. For example "A",
    // "", "A" sends "A" twice and nothing in between, leaving the host's text as it was.
    if (plot.status != m_lastStatus) {
        m_lastStatus = plot.status;
        if (!plot.status.empty())
            m_host.SetStatusText(plot.status);
    }
    // With nothing to plot, only the rectangles are laid out and the drawing area is filled.
    if (!plot.drawn) {
        RecalcRects(painter);
        painter.fillRect(Layout().DrawingRect().left, Layout().DrawingRect().top,
                         Layout().DrawingRect().Width(), Layout().DrawingRect().Height(), BackgroundColour());
        return;
    }
    RecalcRects(painter);
    // Repaints of a plot that stays (the window uncovered, a menu closed over it) copy it whole.
    CGraphPicture::Key key = PictureKey(painter);
    // The data type sits above the six flag bits. For example, type 2 with removeSlope and
    // offsetLines gives (2 << 8) | 0x11 = 0x211. The uint32_t cast stops a negative type from
    // spreading into the upper bits.
    key.content = {m_graph.Generation(), uint64_t(uint32_t(m_graph.DataType())) << 8 | FlagBits(flags)};
    // Copy gets the drawing as a callback; when it returns false, the plot is drawn straight on
    // the painter.
    if (!m_plotPicture.Copy(painter, key, [&](QPainter& on) { DrawPlot(on, plot, flags); }))
        DrawPlot(painter, plot, flags);
}

// Each flag takes its own bit from 0 to 5. For example, averageLine with collecting gives 4 | 32 =
// 36.
uint64_t CGraphViewAxisData::FlagBits(const AxisDataGraphFlags& flags) {
    return uint64_t(flags.removeSlope) | uint64_t(flags.removeHysteresis) << 1 | uint64_t(flags.averageLine) << 2 |
           uint64_t(flags.smoothAverageLine) << 3 | uint64_t(flags.offsetLines) << 4 |
           uint64_t(flags.collecting) << 5;
}

void CGraphViewAxisData::DrawPlot(QPainter& painter, const CAxisDataGraph::Plot& plot,
                                  const AxisDataGraphFlags& flags) {
    // Axes first, then labels, bands and curves, so each later layer lies on top.
    DrawAxes(painter);
    const CGraphLayout& l = Layout();
    const PixelRect& p = l.PlotRect();

    // The ends of the range, under the tick labels.
    painter.setFont(Font(GraphFont::kTickLabel, 400));
    painter.setPen(QColor(132, 130, 132));
    const int textHeight = QFontMetrics(painter.font(), painter.device()).height();
    // Placed one text line plus a tick length below the plot's bottom edge, that is, under the
    // tick labels, with four decimals.
    for (double x : {l.XMin(), l.XMax()})
        DrawString(painter, l.DataToPixelX(x), p.bottom + textHeight + l.TickLength(), 0, GA_CENTRE, GA_TOP,
                   fw::FormatShown("%.4f", x));

    // Bands are drawn before the curves so the hatching never covers them.
    if (flags.offsetLines) {
        const QColor colour = ToQColor(CAxisDataGraph::kOffsetColour);
        for (const GraphOffsetBand& band : m_graph.OffsetBands(plot, l)) {
            painter.setPen(QPen(colour, 1, Qt::SolidLine));
            painter.setBrush(QBrush(colour, Qt::DiagCrossPattern));
            painter.drawRect(
                QRect(QPoint(band.rect.left, band.rect.top), QPoint(band.rect.right, band.rect.bottom)));
            // The brush is cleared so the label and the curves drawn after are not filled.
            painter.setBrush(Qt::NoBrush);
            DrawString(painter, band.labelAt.x, band.labelAt.y, 0, GA_CENTRE, GA_BOTTOM, band.label);
        }
    }
    if (m_graph.DataType() == CAxisDataGraph::kEnvironment) {
        DrawCurves(painter, m_graph.EnvCurves(plot, l));
        DrawEnvLegend(painter);
    } else {
        DrawCurves(painter, m_graph.ErrorCurves(plot, flags, l));
    }
}

void CGraphViewAxisData::DrawCurves(QPainter& painter, const std::vector<GraphCurve>& curves) {
    for (const GraphCurve& curve : curves) {
        DrawCurve(painter, curve);
        // A negative marker means a line only.
        if (curve.marker >= 0)
            for (GraphPoint p : curve.points)
                DrawMarker(painter, p, curve.marker, ToQColor(curve.colour), 1);
    }
}

void CGraphViewAxisData::DrawCurve(QPainter& painter, const GraphCurve& curve) {
    const QColor colour = ToQColor(curve.colour);
    if (curve.width > 1) {
        // A wide polyline is stroked as one outline and filled, with a join at every point: over
        // thousands of points that costs many times the drawing. Its segments one by one, without
        // caps, look the same but for the small wedges of the joins.
        painter.setPen(QPen(colour, curve.width, curve.dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap));
        QList<QLine> segments;
        segments.reserve(qsizetype(curve.points.size()));
        // n points give n − 1 segments; a curve of zero or one point draws nothing.
        for (size_t i = 1; i < curve.points.size(); ++i)
            segments << QLine(curve.points[i - 1].x, curve.points[i - 1].y, curve.points[i].x,
                              curve.points[i].y);
        painter.drawLines(segments);
        return;
    }
    // Curves up to one pixel wide go as a single polyline.
    painter.setPen(QPen(colour, curve.width, curve.dashed ? Qt::DashLine : Qt::SolidLine));
    QPolygon line;
    line.reserve(qsizetype(curve.points.size()));
    for (GraphPoint p : curve.points)
        line << QPoint(p.x, p.y);
    painter.drawPolyline(line);
}

void CGraphViewAxisData::DrawEnvLegend(QPainter& painter) {
    static const char* const kAir = "(x) = Air Temp.";
    static const char* const kMat = "(+) = Avg. Mat. Temp.";
    QFont font(fw::qt::ToQString(Layout().FontFace()));
    font.setPixelSize(std::max(1, CGraphLayout::FontPixels(12, DpiY())));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const GraphSize e = Extent(painter, kMat);
    const PixelRect& p = Layout().PlotRect();
    // At 96 dpi, u = 4 pixels. The box is the kMat extent plus 2u wide and two text lines plus 2u
    // high, with its right edge u inside the plot.
    const int u = DpiY() / 20;
    const QRect box(QPoint(p.right - 3 * u - e.cx, p.top + u), QPoint(p.right - u, p.top + 3 * u + 2 * e.cy));
    painter.setPen(QPen(QColor(192, 192, 192), 1, Qt::SolidLine));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    DrawString(painter, box.left() + u, box.top() + u, 0, GA_LEFT, GA_TOP, kAir);
    DrawString(painter, box.left() + u, box.top() + u + e.cy, 0, GA_LEFT, GA_TOP, kMat);
}
