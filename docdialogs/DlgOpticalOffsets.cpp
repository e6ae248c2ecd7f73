/*
 * Specialises the shared grid dialog for optical offset records: a 6 by 13 grid with two header
 * rows and one label column, an adapter description above it and a note below. Each value cell
 * maps to one offset number through OffsetIndex. ShowRecord formats every offset to three
 * decimals, StoreGrid writes back only the edited cells plus the description, and OK stays
 * disabled while the description is empty.
 */
#include "docdialogs/DlgOpticalOffsets.h"

#include "docdialogs/MSFlexGrid.h"
#include "document/RecordFile.h"
#include "framework/core/Format.h"
#include "framework/qt/QtText.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRows = 6;
constexpr int kCols = 13;
// Rows 0 and 1 are the axis and direction headers; rows 2 to 5 hold the four error types.
constexpr int kFirstValueRow = 2;

} // namespace

CDlgOpticalOffsets::CDlgOpticalOffsets(QWidget* parent)
    : CDlgGridRecord(
          {"Optical Offsets",
           {"Opt. Offsets File (*.ofs) |*.ofs||", "ofs", "Browse for optical offsets file...", {}},
           "There was a problem reading the optical offsets file.\nPlease make sure the file is not "
           "corrupt and try again."},
          false, parent) {
    m_description = new QLineEdit(this);
    auto* form = new QFormLayout;
    form->addRow("Adapter Description:", m_description);
    // Index 0 puts the description above the grid; the note added below goes after it.
    m_body->insertLayout(0, form);
    auto* note = new QLabel("Note that Roll is only applicable to Flexible Y axis machines, Rigid machines "
                            "will ignore this value.",
                            this);
    note->setWordWrap(true);
    m_body->addWidget(note);

    m_grid->SetRows(kRows);
    m_grid->SetCols(kCols);
    m_grid->SetFixedRows(2);
    m_grid->SetFixedCols(1);
    m_grid->SetColWidth(-1, 700);
    m_grid->SetColWidth(0, 1700);
    // Room for any offset an imported file brings, so an import never widens the dialog.
    const int valueWidth = QFontMetrics(m_grid->font()).horizontalAdvance("-00000.000") + 10;
    for (int c = 1; c < kCols; ++c)
        m_grid->setColumnWidth(c, std::max(m_grid->columnWidth(c), valueWidth));
    SetHeader(0, 0, "Error", true, false);
    // The offsets are lengths along the directions below.
    SetHeader(1, 0, "Direction [mm]", true, false);
    const char* axes[] = {"X - Axis", "Y - Axis", "Z - Axis", "D - Axis"};
    const char* directions[] = {"in X", "in Y", "in Z"};
    // Columns run in blocks of three per axis, column 1+3a+c being axis a and direction c; D-Axis
    // in Z is 1+9+2 = 12, the last column.
    for (int a = 0; a < 4; ++a) {
        for (int c = 0; c < 3; ++c) {
            SetHeader(0, 1 + 3 * a + c, axes[a], true, false);
            SetHeader(1, 1 + 3 * a + c, directions[c], false, true);
        }
    }
    m_grid->SetMergeRow(0, true);
    const char* types[] = {"Linear", "Hor. Str.", "Ver. Str.", "Roll"};
    for (int t = 0; t < 4; ++t) {
        m_grid->SetTextMatrix(kFirstValueRow + t, 0, types[t]);
    }
    m_grid->SetRow(kFirstValueRow);
    m_grid->SetCol(1);

    connect(m_description, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
}

// Value cells count row by row, twelve per row: row 3, column 5 gives 12*1+4 = 16. Header cells
// and positions outside the grid give -1.
int CDlgOpticalOffsets::OffsetIndex(int row, int col) {
    if (row < kFirstValueRow || row >= kRows || col < 1 || col >= kCols)
        return -1;
    return 12 * (row - kFirstValueRow) + (col - 1);
}

// A failed read or an empty result leaves m_data untouched; a good read replaces the whole record.
bool CDlgOpticalOffsets::Import(const std::string& path, std::string& error) {
    std::shared_ptr<COpticalOffsetData> read;
    if (!doc::ReadRecordFile(path, read, &error) || !read)
        return false;
    m_data = *read;
    return true;
}

// Edits are forgotten last, so the texts just shown count as unedited.
void CDlgOpticalOffsets::ShowRecord() {
    for (int r = kFirstValueRow; r < kRows; ++r) {
        for (int c = 1; c < kCols; ++c) {
            m_grid->SetTextMatrix(
                r, c, fw::qt::ToQString(fw::FormatShown("%.3f", m_data.GetOffsetData(OffsetIndex(r, c)))));
            m_grid->SetCellAlignment(r, c, CMSFlexGrid::kAlignCenterCenter);
        }
    }
    m_description->setText(fw::qt::ToQString(m_data.GetAdapterDescription()));
    m_grid->FitToContents();
    ForgetEdits();
}

// Unedited cells keep their full-precision value in m_data because their three-decimal text is
// never parsed back; the description is always written.
void CDlgOpticalOffsets::StoreGrid() {
    for (int r = kFirstValueRow; r < kRows; ++r)
        for (int c = 1; c < kCols; ++c)
            if (Edited(r, c))
                m_data.SetOffsetData(fw::ToDouble(fw::qt::FromQString(m_grid->TextMatrix(r, c))),
                                     OffsetIndex(r, c));
    m_data.SetAdapterDescription(fw::qt::FromQString(m_description->text()));
}

void CDlgOpticalOffsets::UpdateButtons() {
    // Export stays available even when read-only.
    m_ok->setEnabled(!m_readOnly && !m_description->text().isEmpty());
    m_import->setEnabled(!m_readOnly);
    m_export->setEnabled(true);
}
