#include "views/GraphViewAxisData.h"

#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/core/Format.h"
#include "framework/qt/CommandUi.h"
#include "framework/qt/QtText.h"
#include "shell/CommandIds.h"
#include "views/ViewHost.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// The points of one piece of a wide curve.
constexpr size_t kWidePiece = 32;

QColor ToQColor(GraphColour c) {
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

} // namespace

CGraphViewAxisData::CGraphViewAxisData(COrvaneDoc& document, CViewHost& host, QWidget* parent)
    : CGraphView(document, host, parent) {
    setObjectName("CGraphViewAxisData");
}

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
    const Loaded now{m_document.AxesRevision(), m_document.GetDisplayAxisIndex(),
                     m_document.GetCalInfo().GetCmmSerialNo()};
    // The frame reloads before every paint; copying an axis of many thousand steps each time
    // would cost more than the paint itself.
    if (!m_loaded || !(*m_loaded == now)) {
        m_graph.SetAxisData(m_document.GetDisplayAxis(), now.serial);
        m_loaded = now;
    }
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

void CGraphViewAxisData::OnUpdate(CDocumentView* sender, int hint) {
    switch (hint) {
    case hint::kDisplaySelection:
    case hint::kAxisTreeSelection:
        LoadFromDocument(false);
        break;
    case hint::kDocumentLoaded:
        m_graph.SetAxisData(CAxisData(), std::string());
        m_loaded.reset();
        break;
    default:
        break;
    }
    CGraphView::OnUpdate(sender, hint);
}

bool CGraphViewAxisData::OnUpdateCommand(fw::qt::CommandUi& ui) {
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
    if (m_beforePaint)
        m_beforePaint();
    CGraphView::paintEvent(event);
}

void CGraphViewAxisData::OnDraw(QPainter& painter) {
    const AxisDataGraphFlags flags = Flags();
    const CAxisDataGraph::Plot plot = m_graph.Prepare(flags, Layout());
    if (plot.status != m_lastStatus) {
        m_lastStatus = plot.status;
        if (!plot.status.empty())
            m_host.SetStatusText(plot.status);
    }
    if (!plot.drawn) {
        RecalcRects(painter);
        painter.fillRect(Layout().DrawingRect().left, Layout().DrawingRect().top,
                         Layout().DrawingRect().Width(), Layout().DrawingRect().Height(), BackgroundColour());
        return;
    }
    CGraphView::OnDraw(painter);
    const CGraphLayout& l = Layout();
    const GraphRect& p = l.PlotRect();

    // The ends of the range, under the tick labels.
    painter.setFont(Font(GraphFont::kTickLabel, 400));
    painter.setPen(QColor(132, 130, 132));
    const int textHeight = QFontMetrics(painter.font(), painter.device()).height();
    for (double x : {l.XMin(), l.XMax()})
        DrawString(painter, l.DataToPixelX(x), p.bottom + textHeight + l.TickLength(), 0, GA_CENTRE, GA_TOP,
                   fw::Format("%.4f", x));

    if (flags.offsetLines) {
        const QColor colour = ToQColor(CAxisDataGraph::kOffsetColour);
        for (const GraphOffsetBand& band : m_graph.OffsetBands(plot, l)) {
            painter.setPen(QPen(colour, 1, Qt::SolidLine));
            painter.setBrush(QBrush(colour, Qt::DiagCrossPattern));
            painter.drawRect(
                QRect(QPoint(band.rect.left, band.rect.top), QPoint(band.rect.right, band.rect.bottom)));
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
        const QColor colour = ToQColor(curve.colour);
        painter.setPen(QPen(colour, curve.width, curve.dashed ? Qt::DashLine : Qt::SolidLine));
        // A wide line is stroked as one outline and filled; over thousands of points that outline
        // folds onto itself and its fill costs many times the drawing. Short pieces that share their
        // end points look the same.
        const size_t n = curve.points.size();
        const size_t piece = curve.width > 1 ? kWidePiece : std::max<size_t>(n, 1);
        size_t first = 0;
        do {
            const size_t last = std::min(n, first + piece + 1);
            QPolygon line;
            line.reserve(qsizetype(last - first));
            for (size_t i = first; i < last; ++i)
                line << QPoint(curve.points[i].x, curve.points[i].y);
            painter.drawPolyline(line);
            first += piece;
        } while (first + 1 < n);
        if (curve.marker >= 0)
            for (GraphPoint p : curve.points)
                DrawMarker(painter, p, curve.marker, colour, 1);
    }
}

void CGraphViewAxisData::DrawEnvLegend(QPainter& painter) {
    static const char* const kAir = "(x) = Air Temp.";
    static const char* const kMat = "(+) = Avg. Mat. Temp.";
    QFont font(fw::qt::ToQString(Layout().FontFace()));
    font.setPixelSize(std::max(1, CGraphLayout::FontPixels(12, DpiY())));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const GraphSize e = Extent(painter, kMat);
    const GraphRect& p = Layout().PlotRect();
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
