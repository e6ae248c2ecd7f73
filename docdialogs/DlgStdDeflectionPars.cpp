/*
 * Grid dialog of a 5 by 5 table of standard-deflection parameters, with the error types as rows
 * and the orders 1 to 5 as columns, built on CDlgGridRecord. The overrides Import, ShowRecord and
 * StoreGrid move the record between file, grid and m_data. The values live in m_data; the grid
 * only shows them and writes back the cells marked as edited.
 */
#include "docdialogs/DlgStdDeflectionPars.h"

#include "docdialogs/MSFlexGrid.h"
#include "document/RecordFile.h"
#include "framework/core/Format.h"
#include "framework/qt/QtText.h"

namespace {

constexpr int kSize = 6; // rows and columns, the first of each a header

} // namespace

CDlgStdDeflectionPars::CDlgStdDeflectionPars(QWidget* parent)
    : CDlgGridRecord(
          {"Standard Deflection Parameters",
           {"Std. Deflections File (*.sdf) |*.sdf||", "sdf", "Browse for std. deflections file...", {}},
           "There was a problem reading the standard deflections file.\nPlease make sure the file is not "
           "corrupt and try again."},
          true, parent) {
    m_grid->SetRows(kSize);
    m_grid->SetCols(kSize);
    m_grid->SetFixedRows(1);
    m_grid->SetFixedCols(1);
    // Column -1 sets every column to 900 twips (60 pixels); the label column is then widened to
    // 1600 twips (106 pixels).
    m_grid->SetColWidth(-1, 900);
    m_grid->SetColWidth(0, 1600);
    SetHeader(0, 0, "Order", true, true);
    for (int n = 1; n < kSize; ++n)
        SetHeader(0, n, fw::qt::ToQString(fw::Format("#%i", n)), true, true);
    const char* types[] = {"Linear", "Hor. Str.", "Ver. Str.", "Roll", "Pitch"};
    for (int t = 0; t < kSize - 1; ++t)
        SetHeader(1 + t, 0, types[t], true, false);
    // Starts on the first value cell, order 1 of the linear row.
    m_grid->SetRow(1);
    m_grid->SetCol(1);
}

bool CDlgStdDeflectionPars::Import(const std::string& path, std::string& error) {
    std::shared_ptr<CStdDeflection> read;
    // A failed read or an empty result leaves m_data unchanged.
    if (!doc::ReadRecordFile(path, read, &error) || !read)
        return false;
    m_data = *read;
    return true;
}

void CDlgStdDeflectionPars::ShowRecord() {
    for (int t = 0; t < kSize - 1; ++t) {
        for (int n = 1; n < kSize; ++n) {
            // Shown with two significant digits, e.g. 0.000123 as "+1.2e-04".
            m_grid->SetTextMatrix(1 + t, n,
                                  fw::qt::ToQString(fw::FormatShown("%+.1e", m_data.GetParameter(t, n))));
            m_grid->SetCellAlignment(1 + t, n, CMSFlexGrid::kAlignCenterCenter);
        }
    }
    m_grid->FitToContents();
    ForgetEdits();
}

void CDlgStdDeflectionPars::StoreGrid() {
    // Only cells marked edited are parsed back, so an untouched value keeps its full precision
    // instead of the two digits shown.
    for (int t = 0; t < kSize - 1; ++t)
        for (int n = 1; n < kSize; ++n)
            if (Edited(1 + t, n))
                m_data.SetParameter(t, n, fw::ToDouble(fw::qt::FromQString(m_grid->TextMatrix(1 + t, n))));
}
