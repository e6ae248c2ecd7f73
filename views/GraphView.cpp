/*
 * Paints a plot's axes, grid, ticks, titles, frame and zero lines from a CGraphLayout, on the
 * screen or on a printed page. Render fixes the drawing rectangle and resolution, then OnDraw
 * recomputes the layout's rectangles, measuring texts through a cache, and DrawAxes draws the axes
 * or copies a kept picture of them. DrawString, DrawMarker and DrawLegend are drawing helpers that
 * place their shapes with the layout's static computations. Print commands render the same way
 * onto a printer page and then repaint the screen.
 */
#include "views/GraphView.h"

#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "framework/qt/CommandUi.h"
#include "framework/qt/QtText.h"
#include "views/ViewHost.h"
#include "views/ViewPrinter.h"
#include "widgets/QtRect.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

using fw::qt::ToQString;

namespace {

const QColor kGridColour(192, 192, 192);
const QColor kTickColour(132, 130, 132);
const QColor kTitleColour(0, 0, 0);

QPoint ToQ(GraphPoint p) {
    return {p.x, p.y};
}

} // namespace

CGraphView::CGraphView(COrvaneDoc& document, CViewHost& host, QWidget* parent)
    : QWidget(parent), m_document(document), m_host(host) {
    setObjectName("CGraphView");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

int CGraphView::SetRange(double xMin, double yMin, double xMax, double yMax) {
    return m_layout.SetRange(xMin, yMin, xMax, yMax);
}

void CGraphView::GetRange(double& xMin, double& yMin, double& xMax, double& yMax) const {
    m_layout.GetRange(xMin, yMin, xMax, yMax);
}

QColor CGraphView::BackgroundColour() const {
    return palette().color(QPalette::Base);
}

QFont CGraphView::Font(GraphFont role, int weight) const {
    QFont font(ToQString(m_layout.FontFace()));
    // Pixel size from the layout's points at the vertical resolution, never below 1.
    font.setPixelSize(std::max(1, CGraphLayout::FontPixels(m_layout.FontPoints(role), m_dpiY)));
    font.setWeight(QFont::Weight(weight));
    return font;
}

GraphSize CGraphView::Extent(QPainter& painter, const std::string& text) const {
    const QFontMetrics metrics(painter.font(), painter.device());
    return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

void CGraphView::Render(QPainter& painter, const QRect& drawing, int dpiX, int dpiY) {
    m_drawing = drawing;
    // A resolution of zero or less falls back to 96.
    m_dpiX = dpiX > 0 ? dpiX : 96;
    m_dpiY = dpiY > 0 ? dpiY : 96;
    // Saved and restored so the painter state OnDraw leaves does not reach the caller.
    painter.save();
    OnDraw(painter);
    painter.restore();
}

void CGraphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Screen paints cover the whole widget at its logical resolution.
    Render(painter, rect(), logicalDpiX(), logicalDpiY());
}

void CGraphView::changeEvent(QEvent* event) {
    // The colours come from the system palette; a new one repaints the whole view.
    if (event->type() == QEvent::PaletteChange)
        update();
    // Texts measure anew in another font.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        m_measured.clear();
    QWidget::changeEvent(event);
}

void CGraphView::OnDraw(QPainter& painter) {
    RecalcRects(painter);
    DrawAxes(painter);
}

void CGraphView::RecalcRects(QPainter& painter) {
    const QRect& d = m_drawing;
    const QPaintDevice* device = painter.device();
    // The right and bottom passed are left + width and top + height, one past the QRect's own
    // right() and bottom().
    m_layout.RecalcRects({d.left(), d.top(), d.left() + d.width(), d.top() + d.height()},
                         [&](GraphFont role, int weight, const std::string& text) {
                             const QFont font = Font(role, weight);
                             // The key holds the device type and resolution too, so screen and
                             // printer extents never mix.
                             const Measured key{device->devType(),
                                                device->logicalDpiX(),
                                                device->logicalDpiY(),
                                                font.pixelSize(),
                                                weight,
                                                m_layout.FontFace(),
                                                text};
                             if (const auto it = m_measured.find(key); it != m_measured.end())
                                 return it->second;
                             // At kMeasuredKept entries the whole cache is emptied rather than
                             // trimmed.
                             if (m_measured.size() >= kMeasuredKept)
                                 m_measured.clear();
                             const QFontMetrics metrics(font, device);
                             return m_measured[key] =
                                        GraphSize{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
                         });
}

void CGraphView::DrawString(QPainter& painter, int x, int y, double angle, int hAlign, int vAlign,
                            const std::string& text) {
    const QString q = ToQString(text);
    const QFontMetrics metrics(painter.font(), painter.device());
    // The origin is the text's top-left as the layout places it; the rotation then turns the text
    // about that corner.
    const GraphPoint origin = CGraphLayout::StringOrigin(x, y, angle, hAlign, vAlign,
                                                         {metrics.horizontalAdvance(q), metrics.height()});
    painter.save();
    painter.translate(origin.x, origin.y);
    // Qt rotates clockwise for a positive angle on a y-down device, so the negation turns the text
    // counter-clockwise, as StringOrigin assumes.
    if (angle != 0.0)
        painter.rotate(-angle);
    // Drawn at the ascent so the top of the text meets the origin and the baseline lies below it.
    painter.drawText(0, metrics.ascent(), q);
    painter.restore();
}

void CGraphView::DrawMarker(QPainter& painter, GraphPoint at, int marker, QColor colour, int width) {
    const PixelRect b = CGraphLayout::MarkerBox(at, m_dpiX, m_dpiY);
    painter.save();
    painter.setPen(QPen(colour, width, Qt::SolidLine));
    const int midX = (b.left + b.right) / 2;
    const int midY = (b.top + b.bottom) / 2;
    // Any other marker code, such as -1, draws nothing.
    switch (marker) {
    case MK_DIAGONAL_CROSS:
        painter.drawLine(b.left, b.top, b.right, b.bottom);
        painter.drawLine(b.left, b.bottom, b.right, b.top);
        break;
    case MK_CIRCLE:
        painter.drawEllipse(ToQRect(b));
        break;
    case MK_TRIANGLE_DOWN: {
        // Apex at the bottom middle, base along the top edge.
        const QPoint triangle[] = {{midX, b.bottom}, {b.left, b.top}, {b.right, b.top}};
        painter.drawPolygon(triangle, 3);
        break;
    }
    case MK_UPRIGHT_CROSS:
        painter.drawLine(midX, b.top, midX, b.bottom);
        painter.drawLine(b.left, midY, b.right, midY);
        break;
    case MK_SQUARE:
        painter.drawRect(ToQRect(b));
        break;
    case MK_DIAMOND: {
        const QPoint diamond[] = {{midX, b.top}, {b.right, midY}, {midX, b.bottom}, {b.left, midY}};
        painter.drawPolygon(diamond, 4);
        break;
    }
    default:
        break;
    }
    painter.restore();
}

void CGraphView::DrawLegend(QPainter& painter, QColor colour, int index, const std::string& text) {
    if (!m_layout.LegendShown())
        return;
    const PixelRect& p = m_layout.PlotRect();
    const int s = m_layout.Spacing();
    const int t = m_layout.TickLength();
    painter.save();
    painter.setFont(Font(GraphFont::kLegend, 500));
    // Each legend row is one line height lower: row 0 sits one height below the plot's top.
    const int height = QFontMetrics(painter.font(), painter.device()).height();
    const int x1 = p.right + s;
    const int x2 = x1 + 3 * t;
    const int y = p.top + height * (index + 1);
    // The sample line uses the pen the caller set; only the text takes the colour.
    painter.drawLine(x1, y, x2, y);
    painter.setPen(colour);
    DrawString(painter, x2 + s, y, 0, GA_LEFT, GA_MIDDLE, text);
    painter.restore();
}

CGraphPicture::Key CGraphView::PictureKey(const QPainter& painter) const {
    // The content field stays empty, so the key covers the axes alone; any change to the layout,
    // rectangle, resolution, palette colours or render hints makes a new picture.
    return {m_layout,
            m_drawing,
            m_dpiX,
            m_dpiY,
            BackgroundColour().rgba(),
            palette().color(QPalette::Dark).rgba(),
            palette().color(QPalette::Mid).rgba(),
            int(painter.renderHints())};
}

void CGraphView::DrawAxes(QPainter& painter) {
    const CGraphPicture::Key key = PictureKey(painter);
    if (!m_picture.Copy(painter, key, [this](QPainter& on) { DrawAxesOn(on); })) {
        // No copy possible: the axes are drawn straight onto the painter.
        DrawAxesOn(painter);
        return;
    }
    // The painter as drawing the axes leaves it.
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(Font(GraphFont::kAxisTitle, 500));
    painter.setPen(QPen(kGridColour, 1, Qt::SolidLine));
}

void CGraphView::DrawAxesOn(QPainter& painter) {
    const CGraphLayout& l = m_layout;
    const PixelRect& p = l.PlotRect();
    const QRect& d = m_drawing;
    const int s = l.Spacing();
    const int t = l.TickLength();
    // Every paint starts by filling the drawing rectangle, as the view is marked as painting all
    // of itself.
    painter.fillRect(d, BackgroundColour());

    // Width 0 makes a one-pixel cosmetic pen at any resolution.
    painter.setPen(QPen(kGridColour, 0, Qt::DotLine));
    painter.setBackgroundMode(Qt::TransparentMode);
    // Both mappings read the plot rectangle that RecalcRects set just before.
    for (double x : l.GridLinesX())
        painter.drawLine(l.DataToPixelX(x), p.top, l.DataToPixelX(x), p.bottom);
    for (double y : l.GridLinesY())
        painter.drawLine(p.left, l.DataToPixelY(y), p.right, l.DataToPixelY(y));

    painter.setFont(Font(GraphFont::kTickLabel, 500));
    painter.setPen(QPen(kTickColour, 1, Qt::SolidLine));
    for (const CGraphLayout::Tick& tick : l.TicksX()) {
        const int x = l.DataToPixelX(tick.value);
        // Each label hangs below its tick's end by one spacing, centred on the tick.
        DrawString(painter, x, p.bottom + t + s, 0, GA_CENTRE, GA_TOP, tick.label);
        painter.drawLine(x, p.bottom, x, p.bottom + t);
    }
    for (const CGraphLayout::Tick& tick : l.TicksY()) {
        const int y = l.DataToPixelY(tick.value);
        DrawString(painter, p.left - t - s, y, 0, GA_RIGHT, GA_MIDDLE, tick.label);
        painter.drawLine(p.left - t, y, p.left, y);
    }

    const int middleX = (p.left + p.right) / 2;
    if (!l.Title().empty()) {
        painter.setFont(Font(GraphFont::kTitle, 700));
        // Drawn first in the palette's Dark colour one pixel lower, the title gets a shadow under
        // the black copy drawn next.
        painter.setPen(palette().color(QPalette::Dark));
        DrawString(painter, middleX, d.top() + s + 1, 0, GA_CENTRE, GA_TOP, l.Title());
        painter.setPen(kTitleColour);
        DrawString(painter, middleX, d.top() + s, 0, GA_CENTRE, GA_TOP, l.Title());
    }
    painter.setFont(Font(GraphFont::kAxisTitle, 500));
    painter.setPen(kTitleColour);
    if (!l.TitleAxisX().empty())
        DrawString(painter, middleX, d.top() + d.height() - s, 0, GA_CENTRE, GA_BOTTOM, l.TitleAxisX());
    if (!l.TitleAxisY().empty())
        DrawString(painter, d.left() + s, (p.top + p.bottom) / 2, 90, GA_CENTRE, GA_TOP, l.TitleAxisY());

    if (l.FrameShown()) {
        painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::SolidLine));
        // The corners go through the data mapping and close back at the first, so the polyline
        // draws four sides.
        const QPoint corners[] = {
            ToQ(l.DataToPixel(l.XMin(), l.YMin())), ToQ(l.DataToPixel(l.XMin(), l.YMax())),
            ToQ(l.DataToPixel(l.XMax(), l.YMax())), ToQ(l.DataToPixel(l.XMax(), l.YMin())),
            ToQ(l.DataToPixel(l.XMin(), l.YMin()))};
        painter.drawPolyline(corners, 5);
    }
    painter.setPen(QPen(kGridColour, 1, Qt::SolidLine));
    // Each zero line is drawn only when zero lies strictly inside its range.
    if (l.YMax() > 0 && l.YMin() < 0)
        painter.drawLine(ToQ(l.DataToPixel(l.XMin(), 0)), ToQ(l.DataToPixel(l.XMax(), 0)));
    if (l.XMax() > 0 && l.XMin() < 0)
        painter.drawLine(ToQ(l.DataToPixel(0, l.YMin())), ToQ(l.DataToPixel(0, l.YMax())));
}

void CGraphView::OnUpdate(CDocumentView*, int) {
    update();
}

bool CGraphView::OnUpdateCommand(fw::qt::CommandUi& ui) {
    // Only the three print commands are claimed here, and they are always enabled.
    switch (ui.Id()) {
    case cmd::kPrintGraphDirect:
    case cmd::kFilePrint:
    case cmd::kFilePrintPreview:
        ui.Enable();
        return true;
    default:
        return false;
    }
}

bool CGraphView::OnCommand(unsigned id) {
    switch (id) {
    case cmd::kPrintGraphDirect:
    // Print and direct graph print share one path.
    case cmd::kFilePrint:
        PrintDirect();
        return true;
    case cmd::kFilePrintPreview:
        PrintPreview();
        return true;
    default:
        return false;
    }
}

bool CGraphView::RenderPage(QPagedPaintDevice& printer) {
    QPainter painter;
    // If the printer cannot begin a paint, false is returned and nothing is rendered.
    if (!painter.begin(&printer))
        return false;
    // Only the printable area's size is used; the drawing starts at the painter's origin, in
    // printer pixels at its resolution.
    const QRect page = printer.pageLayout().paintRectPixels(printer.logicalDpiX());
    Render(painter, QRect(0, 0, page.width(), page.height()), printer.logicalDpiX(), printer.logicalDpiY());
    painter.end();
    // The next screen paint measures for the screen again.
    update();
    return true;
}

std::string CGraphView::PrintDirect() {
    m_host.SetPaperOrientation(2);
    // The result of CViewPrinter's Print is passed on unchanged; each page is drawn by RenderPage.
    return CViewPrinter(m_host, m_document.GetTitle(), PrintedName(), "graph")
        .Print([this](QPagedPaintDevice& printer) { return RenderPage(printer); }, false, this,
               QPageLayout::Landscape);
}

void CGraphView::PrintPreview() {
    m_host.SetPaperOrientation(2);
    CViewPrinter(m_host, m_document.GetTitle(), PrintedName(), "graph")
        .Preview([this](QPagedPaintDevice& printer) { return RenderPage(printer); }, this,
                 QPageLayout::Landscape);
}
