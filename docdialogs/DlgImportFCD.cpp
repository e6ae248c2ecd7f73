/*
 * Shows the document's fixture correction beside imported data in a read-only grid whose texts
 * come from CImportFcdTable, and lets the operator pick replace or add. Refresh rewrites every
 * label and value cell from the two stored copies, the current choice and the unit flag; both
 * radio buttons and the unit switch call it. The constructor widens the label column for either
 * unit's labels and fixes the grid to its content size, so nothing scrolls.
 */
#include "docdialogs/DlgImportFCD.h"

#include "docdialogs/ImportFcdTable.h"
#include "docdialogs/MSFlexGrid.h"
#include "framework/qt/QtText.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using fw::qt::ToQString;

CDlgImportFCD::CDlgImportFCD(const CFixCorrData& current, const CFixCorrData& imported, QWidget* parent)
    : QDialog(parent), m_current(current), m_imported(imported) {
    setWindowTitle("Import Fixture Correction Data");
    auto* layout = new QVBoxLayout(this);
    m_grid = new CMSFlexGrid(this);
    m_grid->setObjectName("grid");
    m_grid->SetRows(CImportFcdTable::kRows);
    m_grid->SetCols(CImportFcdTable::kCols);
    m_grid->SetFixedRows(1);
    m_grid->SetFixedCols(1);
    m_grid->SetColWidth(-1, 1200);
    m_grid->SetColWidth(0, 1800);
    // The grid only displays; no cell can be edited.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row 0 holds the column headers; cell (0,0) is left without text.
    for (int col = 1; col < CImportFcdTable::kCols; ++col) {
        m_grid->SetRow(0);
        m_grid->SetCol(col);
        m_grid->SetText(ToQString(CImportFcdTable::Header(col)));
        m_grid->SetCellFontBold(true);
        m_grid->SetCellAlignment(CMSFlexGrid::kAlignCenterCenter);
    }
    layout->addWidget(m_grid, 1);

    auto* row = new QHBoxLayout;
    m_replace = new QRadioButton("Replace", this);
    m_replace->setObjectName("replace");
    m_replace->setChecked(true);
    m_add = new QRadioButton("Add", this);
    m_add->setObjectName("add");
    row->addWidget(m_replace);
    row->addWidget(m_add);
    row->addStretch();
    // The unit switch acts on the grid, so it stands apart from the buttons that close the dialog.
    auto* switchUnits = new QPushButton("Switch Units", this);
    switchUnits->setObjectName("switchUnits");
    // Keeps it from becoming the default button when it has focus, so Enter does not switch units.
    switchUnits->setAutoDefault(false);
    row->addWidget(switchUnits);
    row->addSpacing(4 * switchUnits->fontMetrics().averageCharWidth());
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("cancel");
    row->addWidget(buttons);
    layout->addLayout(row);

    connect(m_replace, &QRadioButton::clicked, this, &CDlgImportFCD::Refresh);
    connect(m_add, &QRadioButton::clicked, this, &CDlgImportFCD::Refresh);
    connect(switchUnits, &QPushButton::clicked, this, &CDlgImportFCD::OnSwitchUnits);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Cells are filled before the grid is measured below.
    Refresh();
    // The labels of either unit fit their column, and every cell is in view without scrolling.
    QFont bold = m_grid->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Starts from the width set above and only grows: each label is measured in bold, as Refresh
    // draws it, in both units, plus 12 pixels of margin.
    int labelWidth = m_grid->columnWidth(0);
    for (int r = 1; r < CImportFcdTable::kRows; ++r)
        for (bool micro : {true, false})
            labelWidth = std::max(
                labelWidth, metrics.horizontalAdvance(ToQString(CImportFcdTable::RowLabel(r, micro))) + 12);
    m_grid->setColumnWidth(0, labelWidth);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A header counts only when visible: the negated isHidden is 0 or 1. Frame, header and the sum
    // of all column widths and row heights give the fixed size, which is exact because both scroll
    // bars are off.
    int width = 2 * m_grid->frameWidth() +
                m_grid->verticalHeader()->sizeHint().width() * !m_grid->verticalHeader()->isHidden();
    for (int col = 0; col < CImportFcdTable::kCols; ++col)
        width += m_grid->columnWidth(col);
    int height = 2 * m_grid->frameWidth() +
                 m_grid->horizontalHeader()->sizeHint().height() * !m_grid->horizontalHeader()->isHidden();
    for (int r = 0; r < CImportFcdTable::kRows; ++r)
        height += m_grid->rowHeight(r);
    m_grid->setFixedSize(width, height);
}

void CDlgImportFCD::OnSwitchUnits() {
    m_microradians = !m_microradians;
    Refresh();
}

void CDlgImportFCD::Refresh() {
    // The choice follows the Add button; with Replace checked it is 0, so GetChoice holds what the
    // last refresh saw.
    m_choice = m_add->isChecked() ? 1 : 0;
    for (int r = 1; r < CImportFcdTable::kRows; ++r) {
        m_grid->SetRow(r);
        m_grid->SetCol(0);
        m_grid->SetText(ToQString(CImportFcdTable::RowLabel(r, m_microradians)));
        m_grid->SetCellFontBold(true);
        for (int col = 1; col < CImportFcdTable::kCols; ++col) {
            m_grid->SetCol(col);
            m_grid->SetText(
                ToQString(CImportFcdTable::Cell(r, col, m_current, m_imported, m_choice, m_microradians)));
            // Column 3's formatting is reapplied with its text on every refresh.
            if (col == 3) {
                m_grid->SetCellFontBold(true);
                m_grid->SetCellForeColor(Qt::blue);
            }
        }
    }
    // Leaves the first value cell current with nothing shown selected.
    m_grid->SetRow(1);
    m_grid->SetCol(1);
    m_grid->clearSelection();
}
