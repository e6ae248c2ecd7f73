/*
 * Shows the document's report as one white sheet in a scroll area and prints it with the same
 * drawing code. Every drawing step works in report units through CLowEnglish, so screen and
 * printer differ only in resolution, origin and page split: the screen draws everything as page 0
 * with a page height of 0, while RenderPages lets CReportSheet::Places spread the axis blocks over
 * pages. The scroll position is kept in the document in report units, restored in showEvent and
 * saved in hideEvent.
 */
#include "views/OrvaneView.h"

#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "framework/qt/CommandUi.h"
#include "framework/qt/QtText.h"
#include "views/FittedText.h"
#include "views/ViewHost.h"
#include "views/ViewPrinter.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>

#include <algorithm>

using fw::qt::ToQString;

namespace {

const QColor kBandColour(232, 232, 232);
const QColor kLineColour(128, 128, 128);
const QColor kTitleColour(192, 192, 192);

// Point sizes become report units as the screen measures them when the fonts are made.
int PointsToUnits(int points) {
    // At 96 dots per inch one unit is one pixel, so 30 points give 30 × 96 / 72 = 40 units.
    return points * 96 / 72;
}

QRect UnitRect(const CLowEnglish& map, double left, double top, double right, double bottom) {
    // QRect's two-point form includes both corners, hence the -1 on the far edges; top lies above
    // bottom, so its y is the larger.
    return QRect(QPoint(map.X(left), map.Y(top)), QPoint(map.X(right) - 1, map.Y(bottom) - 1));
}

} // namespace

COrvaneView::COrvaneView(COrvaneDoc& document, CViewHost& host, QWidget* parent)
    : QAbstractScrollArea(parent), m_document(document), m_host(host), m_titleFont("Calibri"),
      m_dateFont("Calibri"), m_tableHeaderFont("Calibri"), m_textFont("Calibri"), m_axisNameFont("Calibri") {
    setObjectName("COrvaneView");
    // The dates in the face of every other text on the sheet.
    m_dateFont.setWeight(QFont::Medium);
    m_tableHeaderFont.setWeight(QFont::Medium);
    m_textFont.setWeight(QFont::Normal);
    m_axisNameFont.setWeight(QFont::Bold);
    // The desk around the sheet.
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

int COrvaneView::PageWidth() const {
    // The sheet width paintEvent uses plus 15 units of desk on each side.
    return int(logicalDpiX() * 8.5) + 30;
}

int COrvaneView::PageHeight() const {
    // The sheet height for the document's axes plus 15 units above and below.
    return CReportSheet::SheetHeight(m_document.GetAxisCount(), logicalDpiY() * 11) + 30;
}

void COrvaneView::UpdateScrollBars() {
    const CLowEnglish map(logicalDpiX(), logicalDpiY());
    const QSize page = viewport()->size();
    // Ranges are in pixels: the page converted from units minus the viewport, never below 0 when
    // the viewport is larger; a single step is a tenth of the viewport, at least 1.
    horizontalScrollBar()->setRange(0, std::max(0, map.Width(PageWidth()) - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 10));
    verticalScrollBar()->setRange(0, std::max(0, map.Height(PageHeight()) - page.height()));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 10));
}

void COrvaneView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void COrvaneView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // The ranges are set first, because a scroll bar clamps setValue to its current range.
    UpdateScrollBars();
    // The report reopens where it was left; the document keeps report units, y below the top negative.
    const CLowEnglish map(logicalDpiX(), logicalDpiY());
    const COrvaneDoc::ReportScroll at = m_document.GetReportScroll();
    // A negative stored x or y below zero is clamped to the sheet's top-left corner.
    horizontalScrollBar()->setValue(map.Width(std::max(0, at.x)));
    verticalScrollBar()->setValue(map.Height(std::max(0, -at.y)));
    // hideEvent saves only after a restore, so hiding before the first show keeps the stored
    // position.
    m_restored = true;
}

void COrvaneView::hideEvent(QHideEvent* event) {
    if (m_restored) {
        const CLowEnglish map(logicalDpiX(), logicalDpiY());
        COrvaneDoc::ReportScroll at;
        // Pixels back to units, y made negative: at 96 dpi a vertical value of 192 px is stored as
        // y = -200.
        at.x = int32_t(std::lround(map.UnitsX(horizontalScrollBar()->value())));
        at.y = -int32_t(std::lround(map.UnitsY(verticalScrollBar()->value())));
        m_document.SetReportScroll(at);
    }
    QAbstractScrollArea::hideEvent(event);
}

void COrvaneView::OnUpdate(CDocumentView*, int) {
    // The axis count may have changed the sheet height, so the ranges are redone before
    // repainting.
    UpdateScrollBars();
    viewport()->update();
}

bool COrvaneView::OnUpdateCommand(fw::qt::CommandUi& ui) {
    switch (ui.Id()) {
    case cmd::kPrintReportDirect:
    case cmd::kFilePrint:
    case kFilePrintDirect:
    case cmd::kFilePrintPreview:
        ui.Enable();
        return true;
    default:
        return false;
    }
}

bool COrvaneView::OnCommand(unsigned id) {
    switch (id) {
    case cmd::kPrintReportDirect:
    case cmd::kFilePrint:
        // These two force portrait; kFilePrintDirect passes no orientation.
        m_host.SetPaperOrientation(1);
        PrintDirect(QPageLayout::Portrait);
        return true;
    case kFilePrintDirect:
        PrintDirect();
        return true;
    case cmd::kFilePrintPreview:
        // The preview shows the pages as the printer is set now.
        PrintPreview();
        return true;
    default:
        return false;
    }
}

std::string COrvaneView::PrintDirect(std::optional<QPageLayout::Orientation> orientation) {
    CViewPrinter printer(m_host, m_document.GetTitle(), "Report", "report");
    // The rendering is handed over as a callback and the printer's result string is returned as
    // is.
    return printer.Print([this](QPagedPaintDevice& p) { return RenderPages(p); }, false, this, orientation);
}

void COrvaneView::PrintPreview() {
    CViewPrinter printer(m_host, m_document.GetTitle(), "Report", "report");
    printer.Preview([this](QPagedPaintDevice& p) { return RenderPages(p); }, this);
}

bool COrvaneView::RenderPages(QPagedPaintDevice& printer) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The printable area is taken in device pixels and converted to units; the page height is
    // truncated to whole units.
    const QRect page = printer.pageLayout().paintRectPixels(printer.logicalDpiX());
    const CLowEnglish map(printer.logicalDpiX(), printer.logicalDpiY());
    // Left and top are 0 on paper, with no sheet margin or shadow as on screen.
    const Area area{0.0, map.UnitsX(page.width()), 0.0};
    const int pageHeight = int(map.UnitsY(page.height()));
    const auto places = CReportSheet::Places(m_document.GetAxisCount(), pageHeight);
    // With no axes there is still one page, carrying the header alone.
    const int pages = places.empty() ? 1 : places.back().page + 1;
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            printer.newPage();
        // The header appears on the first page only.
        if (p == 0)
            DrawHeader(painter, map, area);
        DrawBody(painter, map, area, p, pageHeight);
    }
    painter.end();
    return true;
}

void COrvaneView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    // The origin is the negated scroll offsets, so scrolling moves the sheet up and left.
    const CLowEnglish map(dpiX, dpiY, -horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const double client = map.UnitsX(viewport()->width());
    const double d = client - PageWidth();
    // A wider viewport centres the sheet: client 1000 with PageWidth 846 gives d = 154 and left =
    // 15 + 77 = 92; a narrower one keeps it 15 units from the edge.
    const double left = d < 0 ? 15 : 15 + d / 2;
    const double right = left + dpiX * 8.5;
    const double top = -15;
    const double bottom = top - (PageHeight() - 30);
    // A black shadow 3 units right and down, then the white sheet with 5 units beyond the content
    // area, which itself sits 10 units inside.
    painter.fillRect(UnitRect(map, left - 5 + 3, top + 5 - 3, right + 5 + 3, bottom - 5 - 3), Qt::black);
    painter.fillRect(UnitRect(map, left - 5, top + 5, right + 5, bottom - 5), Qt::white);
    const Area area{left + 10, right - 10, top - 10};
    DrawHeader(painter, map, area);
    DrawBody(painter, map, area, 0, 0);
}

QFont COrvaneView::UnitFont(const QFont& base, int heightUnits, const CLowEnglish& map) const {
    QFont font = base;
    // At least one pixel, so a tiny scale still yields a valid font.
    font.setPixelSize(std::max(1, map.Height(heightUnits)));
    return font;
}

double COrvaneView::TextHeightUnits(QPainter& painter, const CLowEnglish& map) const {
    return map.UnitsY(QFontMetrics(painter.font(), painter.device()).height());
}

void COrvaneView::Text(QPainter& painter, const CLowEnglish& map, double x, double y, const std::string& text,
                       double tabX) {
    const QFontMetrics metrics(painter.font(), painter.device());
    const size_t tab = text.find('\t');
    // y is the top of the text; adding the ascent gives the baseline drawText needs.
    const int baseline = map.Y(y) + metrics.ascent();
    // Only the first tab splits; with no tab or a negative tabX the whole string is drawn at x,
    // tab and all.
    if (tab == std::string::npos || tabX < 0) {
        painter.drawText(map.X(x), baseline, ToQString(text));
        return;
    }
    painter.drawText(map.X(x), baseline, ToQString(text.substr(0, tab)));
    painter.drawText(map.X(tabX), baseline, ToQString(text.substr(tab + 1)));
}

void COrvaneView::CentredText(QPainter& painter, const CLowEnglish& map, double x, double y,
                              const std::string& text, double width) {
    const QFontMetrics metrics(painter.font(), painter.device());
    const QString q = ToQString(text);
    // A width of 0 or less centres on x with no limit; a positive width fits the text into a
    // one-line box of that width.
    if (width <= 0) {
        painter.drawText(map.X(x) - metrics.horizontalAdvance(q) / 2, map.Y(y) + metrics.ascent(), q);
        return;
    }
    // Within its column: a text wider than the column is set smaller.
    const int half = map.Width(width) / 2;
    DrawFittedText(painter, QRect(map.X(x) - half, map.Y(y), 2 * half, metrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop, q);
}

void COrvaneView::DrawHeader(QPainter& painter, const CLowEnglish& map, const Area& area) {
    const double l = area.left;
    const double r = area.right;
    const double t = area.top;
    const CReportSheet::Header h = CReportSheet::MakeHeader(m_document);
    painter.setBackgroundMode(Qt::TransparentMode);

    // The logo fills 180 × 32 units at the top-left corner.
    QSvgRenderer logo(QStringLiteral(":/report/ReportLogo.svg"));
    logo.render(&painter, QRectF(UnitRect(map, l, t, l + 180, t - 32)));

    painter.setFont(UnitFont(m_titleFont, PointsToUnits(30), map));
    const double middle = (l + r) / 2;
    painter.setPen(Qt::black);
    // The title is drawn in black one unit right and down, then in light grey on top, giving a
    // shadow.
    CentredText(painter, map, middle + 1, t - 50 - 1, h.title);
    painter.setPen(kTitleColour);
    CentredText(painter, map, middle, t - 50, h.title);

    painter.setFont(UnitFont(m_dateFont, 17, map));
    painter.setPen(Qt::black);
    const QFontMetrics dates(painter.font(), painter.device());
    // The print date is right-aligned at the top; the calibration date is right-aligned, and the
    // time starts at the date's x.
    Text(painter, map, r - map.UnitsX(dates.horizontalAdvance(ToQString(h.today))), t, h.today);
    const double dateX = r - map.UnitsX(dates.horizontalAdvance(ToQString(h.calDate)));
    Text(painter, map, dateX, t - 110, h.calDate);
    Text(painter, map, dateX, t - 130, h.calTime);
    // Header lines tab to the width of "Description" plus 20 units, with one line per 20 units
    // from 110 below the top.
    const double tabX = l + map.UnitsX(dates.horizontalAdvance("Description")) + 20;
    for (size_t i = 0; i < h.lines.size(); ++i)
        Text(painter, map, l, t - 110 - 20 * double(i), h.lines[i], tabX);
    painter.setPen(QPen(Qt::black, 1));
    // The rule under the header lies 170 units below the top.
    painter.drawLine(map.X(l), map.Y(t - 170), map.X(r), map.Y(t - 170));
}

// Draws nothing; no call to it appears in the shown drawing paths.
void COrvaneView::DrawFooter(QPainter&, const CLowEnglish&, const Area&) {}

void COrvaneView::DrawBody(QPainter& painter, const CLowEnglish& map, const Area& area, int page,
                           int pageHeight) {
    const int count = m_document.GetAxisCount();
    const auto places = CReportSheet::Places(count, pageHeight);
    // Places must return one entry per axis; each block is drawn only on its own page, its top
    // offset below the area's top.
    for (int i = 0; i < count; ++i) {
        if (places[size_t(i)].page != page)
            continue;
        const CAxisData axis = m_document.GetAxis(i);
        DrawAxisInfo(painter, map, CReportSheet::MakeBlock(axis, m_document), area.left,
                     area.top - places[size_t(i)].top, area.right - area.left);
    }
}

void COrvaneView::DrawAxisInfo(QPainter& painter, const CLowEnglish& map, const CReportSheet::Block& b,
                               double px, double py, double w) {
    painter.setBackgroundMode(Qt::TransparentMode);
    // Title band.
    painter.fillRect(UnitRect(map, px, py, px + CReportSheet::kFirstColumn, py - 73), kBandColour);
    painter.setPen(QPen(kLineColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(UnitRect(map, px, py, px + w, py - 73));
    painter.setFont(UnitFont(m_axisNameFont, 20, map));
    painter.setPen(Qt::black);
    Text(painter, map, px + 11, py - 21, b.name);
    painter.setPen(kLineColour);
    Text(painter, map, px + 10, py - 20, b.name);

    painter.setFont(UnitFont(m_textFont, 16, map));
    painter.setPen(Qt::black);
    const QFontMetrics text(painter.font(), painter.device());
    // One tab stop for the four set-up lines: the first default stop (eight average characters)
    // past the longest label.
    const int defaultTab = 8 * text.averageCharWidth();
    int widest = 0;
    for (const std::string& line : b.setup)
        widest = std::max(widest, text.horizontalAdvance(ToQString(line.substr(0, line.find('\t')))));
    const double tabX = px + 110 + map.UnitsX((widest / std::max(1, defaultTab) + 1) * defaultTab);
    // On a page narrower than the sheet the values move right of the longest label.
    int widestLabel = 0;
    for (const std::string& label : b.labels)
        widestLabel = std::max(widestLabel, text.horizontalAdvance(ToQString(label)));
    // Values sit at three quarters of the width, or further right when half the width plus the
    // widest label and 6 units reaches past it.
    const double valueX = std::max(px + 0.75 * w, px + w / 2 + map.UnitsX(widestLabel) + 6);
    // setup, labels and values must each hold at least four lines.
    for (size_t i = 0; i < 4; ++i) {
        const double y = py - 18 * double(i);
        Text(painter, map, px + 110, y, b.setup[i], tabX);
        Text(painter, map, px + w / 2, y, b.labels[i]);
        Text(painter, map, valueX, y, b.values[i]);
    }

    // The statistics table.
    const double p = py - 72;
    // Five equal columns after the first, floored to whole units: 603 units left over give c =
    // 120.
    const double c = std::floor((w - CReportSheet::kFirstColumn) / 5);
    const double x0 = px + CReportSheet::kFirstColumn;
    // The first column is shaded over the table's 200 units and the black header band spans the
    // full width.
    painter.fillRect(UnitRect(map, px, p, x0, p - 200), kBandColour);
    painter.fillRect(UnitRect(map, px, p, px + w, p - CReportSheet::kTableHeader), Qt::black);
    painter.setPen(QPen(kLineColour, 1));
    auto hLine = [&](double from, double to, double below) {
        painter.drawLine(map.X(from), map.Y(p - below), map.X(to), map.Y(p - below));
    };
    auto vLine = [&](double x, double from, double to) {
        painter.drawLine(map.X(x), map.Y(p - from), map.X(x), map.Y(p - to));
    };
    for (int below = 50; below <= 175; below += 25)
        hLine(px, px + w, below);
    hLine(x0, x0 + 2 * c, 25);
    hLine(x0 + 4 * c, x0 + 5 * c, 25);
    for (int k = 0; k <= 4; ++k)
        vLine(x0 + k * c, 0, 200);
    // Column dividers start below the first header row: halves of columns 0 and 1, thirds of
    // column 4, and the right edge.
    for (double f : {0.5, 1.5, 4.0 + 1.0 / 3, 4.0 + 2.0 / 3, 5.0})
        vLine(x0 + f * c, 25, 200);
    painter.setPen(QPen(kLineColour, 2));
    painter.drawRect(UnitRect(map, px, p, px + w, p - 200));

    painter.setFont(UnitFont(m_tableHeaderFont, 14, map));
    // o centres a text line vertically in a 25-unit row; at() truncates x to a whole unit.
    const double o = (25 - TextHeightUnits(painter, map)) / 2;
    auto rowY = [&](int r) { return p - o - 25 * r; };
    auto at = [&](double f) { return double(int(x0 + f * c)); };
    static const char* const kTypes[] = {"Linear", "Hor. Str.", "Ver. Str.", "Roll", "Pitch", "Yaw"};
    painter.setPen(Qt::black);
    // kTypes has six names, so kNoOfDataTypes must not exceed six.
    for (int t = 0; t < kNoOfDataTypes; ++t)
        Text(painter, map, px + 10, rowY(2 + t), kTypes[t]);
    // The header rows are white on the black band.
    painter.setPen(Qt::white);
    Text(painter, map, px + 10, rowY(0), "Geometric");
    Text(painter, map, px + 10, rowY(1), "Error");
    const std::pair<double, const char*> row0[] = {{0.5, "Average Temp. [\xB0"
                                                         "C]"},
                                                   {1.5, "Hysteresis [\xB5m; \xB5rad]"},
                                                   {2.5, "Slope"},
                                                   {3.5, "Drift"},
                                                   {4.5, "Optical Offsets"}};
    for (auto [f, title] : row0)
        CentredText(painter, map, at(f), rowY(0), title, c - 4);
    const std::pair<double, const char*> row1[] = {{0.25, "Air"},
                                                   {0.75, "Scale"},
                                                   {1.25, "Average"},
                                                   {1.75, "Max (Run)"},
                                                   {2.5, "[\xB5m/m; \xB5rad/m]"},
                                                   {3.5, "[\xB5m/m; \xB5rad/m]"},
                                                   {4.2, "X"},
                                                   {4.53, "Y"},
                                                   {4.88, "Z"}};
    // Offset headers get a third of a column, Slope and Drift a whole one, the rest half.
    for (auto [f, title] : row1)
        CentredText(painter, map, at(f), rowY(1), title,
                    f >= 4.0               ? c / 3 - 2
                    : f == 2.5 || f == 3.5 ? c - 4
                                           : c / 2 - 2);

    painter.setFont(UnitFont(m_textFont, 16, map));
    painter.setPen(Qt::black);
    static const double kStatAt[] = {0.25, 0.75, 1.25, 1.75, 2.5, 3.5};
    // Each stats row holds six strings: four half-column cells, then Slope and Drift over whole
    // columns.
    for (int t = 0; t < kNoOfDataTypes; ++t)
        for (size_t s = 0; s < 6; ++s)
            CentredText(painter, map, at(kStatAt[s]), rowY(2 + t), b.stats[size_t(t)][s],
                        s >= 4 ? c - 4 : c / 2 - 2);
    static const double kOffsetAt[] = {4.15, 4.48, 4.81};
    // Optical offsets fill only the first three data rows, three per row under X, Y and Z.
    for (size_t t = 0; t < 3; ++t)
        for (size_t k = 0; k < 3; ++k)
            CentredText(painter, map, at(kOffsetAt[k]), rowY(2 + int(t)), b.offsets[t][k], c / 3 - 2);
}
