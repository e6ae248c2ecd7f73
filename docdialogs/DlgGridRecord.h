#pragma once

#include "docdialogs/RecordFileChooser.h"

#include <QDialog>

#include <set>
#include <utility>

class CMSFlexGrid;
class QPushButton;
class QVBoxLayout;

namespace fw {
class Serializable;
}

// What the optical-offsets and standard-deflection dialogs share: a grid of numbers edited key
// by key, the record behind it, and its import from and export to a record file. A confirmed
// grid changes only the cells the operator edited, so values finer than the shown texts survive.
class CDlgGridRecord : public QDialog {
    Q_OBJECT
public:
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void SetFileChooser(RecordFileChooser chooser) { m_chooser = std::move(chooser); }

    CMSFlexGrid* Grid() const { return m_grid; }

    void OnImport();
    void OnExport();

protected:
    struct Texts {
        const char* title;
        RecordFileKind file;
        const char* readError;
    };
    CDlgGridRecord(const Texts& texts, bool allowExponent, QWidget* parent);

    // The record shown; a file holding another record raises the archive error.
    virtual const fw::Serializable& Record() const = 0;
    virtual bool Import(const std::string& path, std::string& error) = 0;
    // Fills the grid from the record and forgets which cells were edited.
    virtual void ShowRecord() = 0;
    // Writes the edited cells (and any other field) into the record.
    virtual void StoreGrid() = 0;
    virtual void UpdateButtons();

    void showEvent(QShowEvent* event) override;
    void accept() override;

    // Whether the operator changed the cell since the record was last shown.
    bool Edited(int row, int col) const { return m_edited.count({row, col}) > 0; }
    void ForgetEdits() { m_edited.clear(); }
    // Centred, bold or italic header text.
    void SetHeader(int row, int col, const QString& text, bool bold, bool italic);

    QVBoxLayout* m_body = nullptr; // the dialog's contents above the buttons
    CMSFlexGrid* m_grid = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_export = nullptr;
    bool m_readOnly = false;

private:
    void OnKey(int* key);
    void OnSelChange();
    void OnDoubleClick();

    Texts m_texts;
    bool m_allowExponent;
    bool m_shown = false;
    RecordFileChooser m_chooser = ChooseRecordFile;
    std::set<std::pair<int, int>> m_edited;
};
