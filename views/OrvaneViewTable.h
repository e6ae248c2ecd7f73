#pragma once

#include "document/DocumentView.h"
#include "framework/qt/FrameClient.h"
#include "views/DataTable.h"
#include "views/TableLayout.h"

#include <QAbstractScrollArea>
#include <QFont>

class COrvaneDoc;
class CViewHost;
class QPainter;
class QPagedPaintDevice;

// The table view: the first run of the document's display axis as numbers, one row per step with
// the nominal position and the outward and return value of each error type. Only the cells in
// the part being painted are formatted. Prints itself in portrait.
class COrvaneViewTable : public QAbstractScrollArea, public CDocumentView, public fw::qt::FrameClient {
public:
    COrvaneViewTable(COrvaneDoc& document, CViewHost& host, QWidget* parent = nullptr);

    void SetAxisData(const CAxisData& axis);
    const CDataTable& Table() const { return m_table; }
    const CTableLayout& Layout() const { return m_layout; }
    // Layout and scroll ranges for the window's width and the screen's resolution.
    void SetupView();
    PixelRect GetCellRect(int row, int column) const { return m_layout.GetCellRect(row, column); }
    int SelectedRow() const { return m_selectedRow; }
    int SelectedColumn() const { return m_selectedColumn; }
    // How many data cells the last paint formatted.
    int CellsDrawn() const { return m_cellsDrawn; }
    // Prints every row, the headers on each page; the PDF file without a printer.
    std::string Print(bool withDialog);

    void OnUpdate(CDocumentView* sender, int hint) override;
    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The table at the layout's size, with rows first .. first + layout rows - 1 of the axis.
    void Draw(QPainter& painter, const CTableLayout& layout, const PixelRect& clip, int firstRow);
    void DrawHeaders(QPainter& painter, const CTableLayout& layout, int firstRow, const PixelRect& clip);
    void DrawAddress(QPainter& painter, const CTableLayout& layout, int row, int column, int firstRow);
    bool RenderPages(QPagedPaintDevice& printer);

    COrvaneDoc& m_document;
    CViewHost& m_host;
    QFont m_cellFont;
    QFont m_headerFont;
    CDataTable m_table;
    CTableLayout m_layout;
    int m_selectedRow = 0;
    int m_selectedColumn = 0;
    int m_cellsDrawn = 0;
};
