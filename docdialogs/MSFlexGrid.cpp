/*
 * QTableWidget wrapper with a cursor-style interface: the cell setters act on a stored current
 * cell (m_row, m_col). Fixed header rows and columns are painted like buttons and cannot be
 * selected, widths are given in twips, and spans merge equal neighbours. Qt's own editing is
 * switched off; key presses, current-cell changes and double clicks are emitted as keyPress,
 * selChange and dblClick for the owning dialog to act on.
 */
#include "docdialogs/MSFlexGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int kTwipsPerPixel = 15;

} // namespace

CMSFlexGrid::CMSFlexGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // No in-place editor: text changes only through SetTextMatrix or SetText.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { OnCurrentChanged(row, col); });
}

// Creates the item on first use so that styling a never-written cell works; returns null outside
// the grid, and the cell setters then do nothing.
QTableWidgetItem* CMSFlexGrid::Item(int row, int col) {
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return nullptr;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setItem(row, col, it);
        // A new header cell gets the fixed look at once.
        if (row < m_fixedRows || col < m_fixedCols) {
            it->setFlags(Qt::ItemIsEnabled);
            it->setBackground(palette().button());
        }
    }
    return it;
}

void CMSFlexGrid::SetRows(int rows) {
    setRowCount(rows);
    // Every shape change restyles all cells, creating any missing items, so fixed and editable
    // cells stay distinct after the counts change.
    StyleFixed();
}

void CMSFlexGrid::SetCols(int cols) {
    setColumnCount(cols);
    StyleFixed();
}

void CMSFlexGrid::SetFixedRows(int rows) {
    m_fixedRows = rows;
    StyleFixed();
}

void CMSFlexGrid::SetFixedCols(int cols) {
    m_fixedCols = cols;
    StyleFixed();
}

void CMSFlexGrid::StyleFixed() {
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* it = Item(r, c);
            const bool fixed = r < m_fixedRows || c < m_fixedCols;
            it->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            it->setBackground(fixed ? palette().button() : palette().base());
        }
    }
}

void CMSFlexGrid::SetColWidth(int col, int twips) {
    // Integer division: 900 twips give 60 pixels, 1600 give 106.
    const int pixels = twips / kTwipsPerPixel;
    if (col < 0) {
        for (int c = 0; c < columnCount(); ++c)
            setColumnWidth(c, pixels);
    } else {
        setColumnWidth(col, pixels);
    }
}

void CMSFlexGrid::SetRow(int row) {
    m_row = row;
    // The stored cell always moves, but Qt's current cell moves only when both coordinates lie
    // outside the headers, so header cells can be styled without being selected.
    if (row >= m_fixedRows && m_col >= m_fixedCols)
        setCurrentCell(row, m_col);
}

void CMSFlexGrid::SetCol(int col) {
    m_col = col;
    if (m_row >= m_fixedRows && col >= m_fixedCols)
        setCurrentCell(m_row, col);
}

void CMSFlexGrid::OnCurrentChanged(int row, int col) {
    // A value of -1 means there is no current cell.
    if (row < 0 || col < 0)
        return;
    // SetRow and SetCol store the cell before calling setCurrentCell, so the signal they cause
    // matches and emits no selChange; only moves made by the user reach it.
    if (row == m_row && col == m_col)
        return;
    m_row = row;
    m_col = col;
    emit selChange();
}

void CMSFlexGrid::SetCellAlignment(int code) {
    if (QTableWidgetItem* it = Item(m_row, m_col))
        it->setTextAlignment(code == kAlignCenterCenter ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

void CMSFlexGrid::SetCellFontBold(bool bold) {
    if (QTableWidgetItem* it = Item(m_row, m_col)) {
        QFont font = it->font();
        font.setBold(bold);
        it->setFont(font);
    }
}

void CMSFlexGrid::SetCellFontItalic(bool italic) {
    if (QTableWidgetItem* it = Item(m_row, m_col)) {
        QFont font = it->font();
        font.setItalic(italic);
        it->setFont(font);
    }
}

void CMSFlexGrid::SetCellForeColor(const QColor& color) {
    if (QTableWidgetItem* it = Item(m_row, m_col))
        it->setForeground(color);
}

void CMSFlexGrid::SetCellBackColor(const QColor& color) {
    if (QTableWidgetItem* it = Item(m_row, m_col))
        it->setBackground(color);
}

QString CMSFlexGrid::TextMatrix(int row, int col) const {
    const QTableWidgetItem* it = row >= 0 && col >= 0 ? item(row, col) : nullptr;
    return it ? it->text() : QString();
}

void CMSFlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (QTableWidgetItem* it = Item(row, col))
        it->setText(text);
    // Spans depend on equal neighbouring text, so merged rows and columns are recomputed after the
    // text changes.
    if (m_mergeRows.count(row) || m_mergeCols.count(col))
        Merge();
}

void CMSFlexGrid::SetMergeRow(int row, bool merge) {
    if (merge)
        m_mergeRows.insert(row);
    else
        m_mergeRows.erase(row);
    Merge();
}

void CMSFlexGrid::SetMergeCol(int col, bool merge) {
    if (merge)
        m_mergeCols.insert(col);
    else
        m_mergeCols.erase(col);
    Merge();
}

void CMSFlexGrid::Merge() {
    // Spans are rebuilt from scratch on each call.
    clearSpans();
    for (int row : m_mergeRows) {
        if (row >= rowCount())
            continue;
        for (int c = 0; c < columnCount();) {
            int end = c + 1;
            // Empty cells never start a run. E.g. texts "A", "A", "B" give a span over the first
            // two columns, then "B" alone.
            while (end < columnCount() && !TextMatrix(row, c).isEmpty() && TextMatrix(row, end) == TextMatrix(row, c))
                ++end;
            if (end - c > 1)
                setSpan(row, c, 1, end - c);
            c = end;
        }
    }
    for (int col : m_mergeCols) {
        if (col >= columnCount())
            continue;
        for (int r = 0; r < rowCount();) {
            int end = r + 1;
            while (end < rowCount() && !TextMatrix(r, col).isEmpty() && TextMatrix(end, col) == TextMatrix(r, col))
                ++end;
            // A column run is not spanned when its first row is itself a merged row, so row spans
            // take precedence there.
            if (end - r > 1 && !m_mergeRows.count(r))
                setSpan(r, col, end - r, 1);
            r = end;
        }
    }
}

void CMSFlexGrid::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Backspace becomes 8 and a single printable character becomes its Latin-1 code; a character
    // without one gives 0.
    int key = 0;
    if (event->key() == Qt::Key_Backspace)
        key = 8;
    else if (text.size() == 1 && text[0].isPrint())
        key = text[0].toLatin1();
    if (key == 0) {
        // Navigation and other keys keep the table's default handling.
        QTableWidget::keyPressEvent(event);
        return;
    }
    // The event is consumed whatever the receiver does with key.
    emit keyPress(&key);
    event->accept();
}

void CMSFlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    emit dblClick();
}
