#pragma once

#include "views/GraphGeometry.h"

#include <optional>
#include <utility>

// The geometry of the table view in device units: row height and column widths from the
// screen's resolution and the window's width, the cells' rectangles, which cells a clip box
// meets and which cell a click hits.
class CTableLayout {
public:
    static constexpr int kColumns = 13;

    struct Range {
        int firstRow = 0;
        int lastRow = -1; // inclusive; may name the row after the last, which has no cells
        int firstColumn = 0;
        int lastColumn = -1;
    };

    void Setup(int clientWidth, int dpiX, int dpiY, int rowCount);
    // The same widths and heights for another number of rows (a printed page).
    CTableLayout WithRows(int rowCount) const {
        CTableLayout copy = *this;
        copy.m_rowCount = rowCount < 0 ? 0 : rowCount;
        return copy;
    }
    int RowHeight() const { return m_rowHeight; }
    int ColumnWidth() const { return m_columnWidth; }
    int AddressWidth() const { return m_addressWidth; }
    int RowCount() const { return m_rowCount; }
    // Address column, thirteen columns; two header rows and the data rows.
    int TotalWidth() const { return kColumns * m_columnWidth + m_addressWidth; }
    int TotalHeight() const { return m_rowHeight * (m_rowCount + 2); }

    PixelRect GetCellRect(int row, int column) const;
    Range Visible(const PixelRect& clip) const;
    // The data cell under a point; none in the headers and the address column.
    std::optional<std::pair<int, int>> CellAt(int x, int y) const;

private:
    int m_rowHeight = 24;
    int m_columnWidth = 76;
    int m_addressWidth = 32;
    int m_rowCount = 0;
};
