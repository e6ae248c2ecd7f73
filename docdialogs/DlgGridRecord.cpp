/*
 * Builds the grid dialog shared by the record editors and turns grid events into cell edits,
 * remembering which cells the operator changed. The first show fills the grid through the
 * subclass's ShowRecord and sets the buttons. OK and export both call StoreGrid before the record
 * leaves the dialog, and import replaces the record and redraws it. Key presses pass through
 * GridCellEdit::KeyPress and a double click blanks a cell; both act only on value cells beyond the
 * fixed rows and columns.
 */
#include "docdialogs/DlgGridRecord.h"

#include "docdialogs/GridCellEdit.h"
#include "docdialogs/MSFlexGrid.h"
#include "document/RecordFile.h"
#include "framework/core/ArchiveException.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CDlgGridRecord::CDlgGridRecord(const Texts& texts, bool allowExponent, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_allowExponent(allowExponent) {
    setWindowTitle(texts.title);
    auto* layout = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    layout->addLayout(m_body);
    m_grid = new CMSFlexGrid(this);
    m_body->addWidget(m_grid);

    auto* buttons = new QHBoxLayout;
    m_import = new QPushButton("Import...", this);
    m_export = new QPushButton("Export...", this);
    m_ok = new QPushButton("OK", this);
    m_cancel = new QPushButton("Cancel", this);
    m_ok->setDefault(true);
    buttons->addWidget(m_import);
    buttons->addWidget(m_export);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_import, &QPushButton::clicked, this, &CDlgGridRecord::OnImport);
    connect(m_export, &QPushButton::clicked, this, &CDlgGridRecord::OnExport);
    connect(m_ok, &QPushButton::clicked, this, &CDlgGridRecord::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CDlgGridRecord::reject);
    connect(m_grid, &CMSFlexGrid::keyPress, this, &CDlgGridRecord::OnKey);
    connect(m_grid, &CMSFlexGrid::selChange, this, &CDlgGridRecord::OnSelChange);
    connect(m_grid, &CMSFlexGrid::dblClick, this, &CDlgGridRecord::OnDoubleClick);
}

// Guarded by m_shown so the record is drawn and the title suffixed once. Setters called between
// construction and show, such as SetReadOnly, are already in effect here, and a virtual ShowRecord
// call from the base constructor would not reach the subclass.
void CDlgGridRecord::showEvent(QShowEvent* event) {
    if (!m_shown) {
        m_shown = true;
        if (m_readOnly)
            setWindowTitle(windowTitle() + " (Read only)");
        ShowRecord();
        UpdateButtons();
    }
    QDialog::showEvent(event);
}

void CDlgGridRecord::UpdateButtons() {
    m_ok->setEnabled(!m_readOnly);
}

void CDlgGridRecord::SetHeader(int row, int col, const QString& text, bool bold, bool italic) {
    m_grid->SetRow(row);
    m_grid->SetCol(col);
    m_grid->SetText(text);
    m_grid->SetCellAlignment(CMSFlexGrid::kAlignCenterCenter);
    m_grid->SetCellFontBold(bold);
    m_grid->SetCellFontItalic(italic);
}

// Header cells ignore keys. The cell text and the key go to GridCellEdit::KeyPress; only a changed
// result is written back and marks the cell, so a rejected key leaves the cell unmarked.
void CDlgGridRecord::OnKey(int* key) {
    const int row = m_grid->GetRow(), col = m_grid->GetCol();
    if (row < m_grid->GetFixedRows() || col < m_grid->GetFixedCols())
        return;
    const std::string text = fw::qt::FromQString(m_grid->GetText());
    const std::string edited = GridCellEdit::KeyPress(text, char(*key), m_allowExponent);
    if (edited != text) {
        m_grid->SetText(fw::qt::ToQString(edited));
        m_edited.insert({row, col});
    }
}

void CDlgGridRecord::OnSelChange() {
    m_grid->SetCellAlignment(CMSFlexGrid::kAlignLeftCenter);
}

// The empty text is what StoreGrid will later read for this cell.
void CDlgGridRecord::OnDoubleClick() {
    const int row = m_grid->GetRow(), col = m_grid->GetCol();
    if (row < m_grid->GetFixedRows() || col < m_grid->GetFixedCols())
        return;
    m_grid->SetText({});
    m_edited.insert({row, col});
}

// Whatever calls accept, a disabled OK keeps the dialog open and the record unchanged.
void CDlgGridRecord::accept() {
    if (!m_ok->isEnabled())
        return;
    StoreGrid();
    QDialog::accept();
}

// The chooser gets a copy of the file kind pointed at the laser files folder. A false return and
// an exception end in the same message. Only a successful read redraws the grid, which also
// forgets the edit marks; the buttons are updated either way.
void CDlgGridRecord::OnImport() {
    RecordFileKind kind = m_texts.file;
    kind.folder = LaserFilesFolder();
    std::string path;
    if (!m_chooser(this, kind, true, path))
        return;
    std::string error;
    bool read = false;
    try {
        read = Import(path, error);
    } catch (const std::exception&) {
        read = false;
    }
    if (read)
        ShowRecord();
    else
        fw::MessageBox(m_texts.readError, fw::MB_ICONINFORMATION);
    UpdateButtons();
}

// Any answer but Yes cancels. The grid is stored first so the file holds the operator's edits,
// then redrawn, which clears the marks now that the edits are in the record.
void CDlgGridRecord::OnExport() {
    RecordFileKind kind = m_texts.file;
    kind.folder = LaserFilesFolder();
    std::string path;
    if (!m_chooser(this, kind, false, path))
        return;
    if (fw::Paths::Exists(path) &&
        fw::MessageBox("The file \"" + path + "\" already exists.\nDo you want to replace it?",
                       fw::MB_YESNO | fw::MB_ICONQUESTION) != fw::IDYES)
        return;
    StoreGrid();
    ShowRecord();
    std::string error;
    if (!doc::WriteRecordFile(path, Record(), &error))
        fw::MessageBox("There was a problem writing the file.\n\n" + error, fw::MB_ICONEXCLAMATION);
}
