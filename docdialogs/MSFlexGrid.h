#pragma once

#include <QTableWidget>

#include <set>

// The program's grid of fixed header rows and columns over editable text cells. The cell
// operations work on the current cell, as the dialogs expect; typed keys are not edited by the
// grid itself but handed out through keyPress, whose receiver decides what they do to the text.
class CMSFlexGrid : public QTableWidget {
    Q_OBJECT
public:
    // Cell alignment codes: left or centred, both vertically centred.
    static constexpr int kAlignLeftCenter = 1;
    static constexpr int kAlignCenterCenter = 4;

    explicit CMSFlexGrid(QWidget* parent = nullptr);

    void SetRows(int rows);
    void SetCols(int cols);
    void SetFixedRows(int rows);
    void SetFixedCols(int cols);
    int GetFixedRows() const { return m_fixedRows; }
    int GetFixedCols() const { return m_fixedCols; }

    // Width in twips (15 to a pixel); column -1 means every column.
    void SetColWidth(int col, int twips);

    // The current cell.
    void SetRow(int row);
    void SetCol(int col);
    int GetRow() const { return m_row; }
    int GetCol() const { return m_col; }
    QString GetText() const { return TextMatrix(m_row, m_col); }
    void SetText(const QString& text) { SetTextMatrix(m_row, m_col, text); }
    void SetCellAlignment(int code);
    void SetCellFontBold(bool bold);
    void SetCellFontItalic(bool italic);
    void SetCellForeColor(const QColor& color);
    void SetCellBackColor(const QColor& color);
    // The selected (current) cell.
    int GetRowSel() const { return m_row; }
    int GetColSel() const { return m_col; }

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    // Neighbouring header cells of equal text in the row (column) are drawn as one.
    void SetMergeRow(int row, bool merge);
    void SetMergeCol(int col, bool merge);

signals:
    // A typed character (or backspace, 8); the receiver may change *key, 0 swallows it.
    void keyPress(int* key);
    void selChange();
    void dblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QTableWidgetItem* Item(int row, int col);
    void StyleFixed();
    void Merge();
    void OnCurrentChanged(int row, int col);

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;
    int m_col = 1;
    std::set<int> m_mergeRows;
    std::set<int> m_mergeCols;
};
