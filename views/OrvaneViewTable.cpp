/*
 * Paints the document's axis as a table of numbers in a scroll area with QPainter instead of child
 * widgets: CDataTable gives the texts, CTableLayout the pixel geometry, and Draw paints the grid,
 * the headers and the cells inside a clip rectangle. The same Draw serves the screen, with the
 * scroll offset applied and row offset 0, and printing, where each page gets a layout cut to its
 * rows and a growing first row. Loading an axis or resizing recomputes the layout and the scroll
 * ranges; a left click records the cell under it.
 */
#include "views/OrvaneViewTable.h"

#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/qt/CommandUi.h"
#include "framework/qt/QtText.h"
#include "views/FittedText.h"
#include "views/GraphLayout.h"
#include "views/ViewHost.h"
#include "views/ViewPrinter.h"
#include "widgets/QtRect.h"

#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

using fw::qt::ToQString;

namespace {

const QColor kGridColour(192, 192, 192);
const QColor kShadowColour(128, 128, 128);
const QColor kAxisNameColour(255, 255, 0);

// A raised frame: white top and left, grey bottom and right.
void Frame3d(QPainter& painter, const QRect& r) {
    painter.setPen(Qt::white);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(kShadowColour);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void CentredText(QPainter& painter, const QRect& r, const QString& text) {
    // A pixel of margin on each side keeps the text off the frame.
    DrawFittedText(painter, r.adjusted(1, 0, -1, 0), Qt::AlignCenter, text);
}

} // namespace

COrvaneViewTable::COrvaneViewTable(COrvaneDoc& document, CViewHost& host, QWidget* parent)
    : QAbstractScrollArea(parent), m_document(document), m_host(host), m_cellFont("MS Sans Serif"),
      m_headerFont("Calibri") {
    setObjectName("COrvaneViewTable");
    m_cellFont.setPointSize(10);
    m_headerFont.setPixelSize(18);
    m_headerFont.setWeight(QFont::Medium);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void COrvaneViewTable::SetAxisData(const CAxisData& axis) {
    m_table.SetAxisData(axis);
    SetupView();
    viewport()->update();
}

// The layout depends on the viewport's width, so this runs again on each resize.
void COrvaneViewTable::SetupView() {
    m_layout.Setup(viewport()->width(), logicalDpiX(), logicalDpiY(), m_table.RowCount());
    const QSize page = viewport()->size();
    // max(0, ...) leaves no scrolling when the table fits; the single steps move by one column or
    // one row.
    horizontalScrollBar()->setRange(0, std::max(0, m_layout.TotalWidth() - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    horizontalScrollBar()->setSingleStep(m_layout.ColumnWidth());
    verticalScrollBar()->setRange(0, std::max(0, m_layout.TotalHeight() - page.height()));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(m_layout.RowHeight());
}

void COrvaneViewTable::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    SetupView();
}

void COrvaneViewTable::OnUpdate(CDocumentView*, int hint) {
    // The same axis as the graph: the document's display axis by its list position.
    SetAxisData(hint == hint::kDocumentLoaded ? CAxisData() : m_document.GetDisplayAxis());
}

bool COrvaneViewTable::OnUpdateCommand(fw::qt::CommandUi& ui) {
    if (ui.Id() == cmd::kPrintTableDirect) {
        ui.Enable();
        return true;
    }
    return false;
}

bool COrvaneViewTable::OnCommand(unsigned id) {
    if (id != cmd::kPrintTableDirect)
        return false;
    m_host.SetPaperOrientation(1);
    Print(true);
    return true;
}

void COrvaneViewTable::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Viewport coordinates plus the scroll offsets give content coordinates; a click outside
        // any cell keeps the old selection.
        const QPoint at = event->position().toPoint() +
                          QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        if (auto cell = m_layout.CellAt(at.x(), at.y())) {
            m_selectedRow = cell->first;
            m_selectedColumn = cell->second;
        }
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void COrvaneViewTable::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The painter works in content coordinates, so the dirty rectangle is moved the same way.
    painter.translate(-scroll);
    const QRect r = event->rect().translated(scroll);
    // PixelRect's right and bottom are exclusive: a rectangle from x 0 with width 100 has right()
    // 99 and becomes 100.
    Draw(painter, m_layout, {r.left(), r.top(), r.right() + 1, r.bottom() + 1}, 0);
}

void COrvaneViewTable::Draw(QPainter& painter, const CTableLayout& layout, const PixelRect& clip,
                            int firstRow) {
    const int rh = layout.RowHeight();
    const int cw = layout.ColumnWidth();
    const int aw = layout.AddressWidth();
    const int width = layout.TotalWidth();
    const int height = layout.TotalHeight();

    painter.setPen(QPen(kGridColour, 0));
    // RowCount + 2 lines, below the two header rows and each data row: with 3 rows they fall at
    // rh, 2rh, ... 5rh.
    for (int k = 0; k <= layout.RowCount() + 1; ++k)
        painter.drawLine(0, (k + 1) * rh, width, (k + 1) * rh);
    for (int k = 0; k <= CTableLayout::kColumns; ++k)
        painter.drawLine(aw + k * cw, 0, aw + k * cw, height);

    DrawHeaders(painter, layout, firstRow, clip);

    // Reset each time, so it counts the last paint or the last printed page.
    m_cellsDrawn = 0;
    painter.setFont(m_cellFont);
    painter.setPen(Qt::black);
    // Only the cells inside the clip are formatted; DrawAddress skips those beyond the last row.
    const CTableLayout::Range v = layout.Visible(clip);
    for (int row = v.firstRow; row <= v.lastRow; ++row)
        for (int column = v.firstColumn; column <= v.lastColumn; ++column)
            DrawAddress(painter, layout, row, column, firstRow);
    // An axis without steps would show bare headers, as if the table had failed.
    const std::string noData = m_table.NoDataText();
    if (!noData.empty())
        CentredText(painter, QRect(aw, 2 * rh, width - aw, rh), ToQString(noData));
}

void COrvaneViewTable::DrawHeaders(QPainter& painter, const CTableLayout& layout, int firstRow,
                                   const PixelRect& clip) {
    const int rh = layout.RowHeight();
    const int cw = layout.ColumnWidth();
    const int aw = layout.AddressWidth();
    const int width = layout.TotalWidth();
    const int height = layout.TotalHeight();
    const QColor face = palette().color(QPalette::Button);
    // The button face covers the two header rows and the address column.
    painter.fillRect(0, 0, width, 2 * rh, face);
    painter.fillRect(0, 0, aw, height, face);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(aw, rh, width, rh);
    painter.drawLine(0, 2 * rh, width, 2 * rh);
    painter.drawLine(aw, 0, aw, height);

    painter.setFont(m_headerFont);
    // The step numbers, only of the rows being painted.
    const CTableLayout::Range v = layout.Visible(clip);
    // Visible may reach past the last row, so the row numbers stop at RowCount.
    for (int r = v.firstRow; r < std::min(v.lastRow + 1, layout.RowCount()); ++r) {
        const QRect cell(0, 2 * rh + r * rh + 1, aw, rh - 1);
        painter.setPen(QPen(kShadowColour, 0));
        painter.drawLine(0, cell.top() - 1, aw, cell.top() - 1);
        Frame3d(painter, cell.adjusted(0, 1, -1, -1));
        painter.setPen(Qt::black);
        // Numbers count from 1 and add the page's first row: on a page starting at row 40 the
        // first number is 41.
        CentredText(painter, cell, QString::number(firstRow + r + 1));
    }
    for (int pair = 0; pair < kNoOfDataTypes; ++pair) {
        // Each pair title spans two columns from column 1 + 2 * pair: pair 0 over columns 1 and 2,
        // pair 1 over 3 and 4.
        const QRect cell(aw + (1 + 2 * pair) * cw + 1, 0, 2 * cw - 1, rh);
        Frame3d(painter, cell.adjusted(0, 1, -1, -1));
        painter.setPen(Qt::black);
        CentredText(painter, cell, ToQString(m_table.PairTitle(pair)));
    }
    // Column 0 is the nominal position, titled below, so the direction titles start at 1.
    for (int column = 1; column < CTableLayout::kColumns; ++column) {
        const QRect cell(aw + column * cw + 1, rh + 1, cw - 1, rh - 1);
        Frame3d(painter, cell.adjusted(0, 1, -1, -1));
        painter.setPen(Qt::black);
        CentredText(painter, cell, CDataTable::DirectionTitle(column));
    }
    Frame3d(painter, QRect(0, 1, aw - 1, 2 * rh - 2));
    const QRect nominal(aw + 1, rh + 1, cw - 1, rh - 1);
    Frame3d(painter, nominal.adjusted(0, 1, -1, -1));
    painter.setPen(Qt::black);
    CentredText(painter, nominal, CDataTable::NominalTitle());
    const QRect name(aw + 1, 0, cw - 1, rh);
    Frame3d(painter, name.adjusted(0, 1, -1, -1));
    // The axis name in yellow needs a darker face than the system's to be read.
    painter.fillRect(name.adjusted(1, 2, -1, -1), QColor(90, 90, 90));
    painter.setPen(kAxisNameColour);
    CentredText(painter, name, ToQString(m_table.Axis().GetAxisName()));
}

void COrvaneViewTable::DrawAddress(QPainter& painter, const CTableLayout& layout, int row, int column,
                                   int firstRow) {
    const std::string text = m_table.CellText(firstRow + row, column);
    // Rows beyond the layout and empty texts draw nothing and are not counted.
    if (row >= layout.RowCount() || text.empty())
        return;
    ++m_cellsDrawn;
    CentredText(painter, ToQRect(layout.GetCellRect(row, column)), ToQString(text));
}

std::string COrvaneViewTable::Print(bool withDialog) {
    CViewPrinter printer(m_host, m_document.GetTitle(), "Table", "data table");
    return printer.Print([this](QPagedPaintDevice& p) { return RenderPages(p); }, withDialog, this,
                         QPageLayout::Portrait);
}

bool COrvaneViewTable::RenderPages(QPagedPaintDevice& printer) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The printable area in the printer's device pixels.
    const QRect page = printer.pageLayout().paintRectPixels(printer.logicalDpiX());
    // The screen's layout, scaled down where the page is narrower than the window; every page
    // repeats the header rows.
    const double scale = std::min(1.0, double(page.width()) / std::max(1, m_layout.TotalWidth()));
    // Page height in layout units over the row height, less the two header rows, at least one:
    // 3000 / 0.8 = 3750, over 25 gives 150, so 148 rows.
    const int pageRows = std::max(1, int(page.height() / scale) / m_layout.RowHeight() - 2);
    const int rows = m_table.RowCount();
    // first == 0 prints one page even for an empty axis, with headers and the no-data text.
    for (int first = 0; first == 0 || first < rows; first += pageRows) {
        if (first > 0)
            printer.newPage();
        // The last page gets only the rows left.
        const CTableLayout part = m_layout.WithRows(std::min(pageRows, rows - first));
        // Save and restore keep the scale from compounding page after page.
        painter.save();
        painter.scale(scale, scale);
        Draw(painter, part, {0, 0, part.TotalWidth(), part.TotalHeight()}, first);
        painter.restore();
    }
    painter.end();
    return true;
}
