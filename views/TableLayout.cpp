/*
 * Lays out a grid of kColumns columns in pixels from the screen's resolution. It has two
 * quarter-inch header rows and an address column on the left, and finds the cells under a point or
 * a clip rectangle.
 */
#include "views/TableLayout.h"

#include <algorithm>

void CTableLayout::Setup(int clientWidth, int dpiX, int dpiY, int rowCount) {
    m_rowCount = std::max(0, rowCount);
    m_rowHeight = std::max(1, dpiY / 4);
    // A third of an inch is kept for the address column before the width is shared among the
    // columns.
    m_columnWidth = (clientWidth - dpiX / 3) / kColumns;
    if (m_columnWidth > 4 * dpiX / 5) {
        // The address column takes what the integer division leaves over, so the columns end
        // exactly at the client width.
        m_addressWidth = clientWidth - kColumns * m_columnWidth;
    } else {
        // Too narrow: fixed 0.8-inch columns and a scroll bar.
        m_columnWidth = std::max(1, 4 * dpiX / 5);
        m_addressWidth = dpiX / 3;
    }
}

PixelRect CTableLayout::GetCellRect(int row, int column) const {
    PixelRect r;
    r.left = m_addressWidth + column * m_columnWidth + 1;
    // The +1 and -1 keep the cell inside its grid lines, below the two header rows.
    r.top = 2 * m_rowHeight + row * m_rowHeight + 1;
    r.right = r.left + m_columnWidth - 1;
    r.bottom = r.top + m_rowHeight - 1;
    return r;
}

CTableLayout::Range CTableLayout::Visible(const PixelRect& clip) const {
    Range r;
    r.firstRow = std::max(0, (clip.top - 2 * m_rowHeight) / m_rowHeight);
    r.lastRow = std::min(m_rowCount, (clip.bottom - 1) / m_rowHeight);
    r.firstColumn = std::max(0, (clip.left - m_addressWidth) / m_columnWidth);
    r.lastColumn = std::min(kColumns - 1, (clip.right + m_columnWidth - 1 - m_addressWidth) / m_columnWidth);
    return r;
}

std::optional<std::pair<int, int>> CTableLayout::CellAt(int x, int y) const {
    // Points in the address column, in the header rows or past the table's edges give no cell.
    if (x < m_addressWidth || y < 2 * m_rowHeight || x >= TotalWidth() || y >= TotalHeight())
        return std::nullopt;
    return std::pair<int, int>((y - 2 * m_rowHeight) / m_rowHeight, (x - m_addressWidth) / m_columnWidth);
}
