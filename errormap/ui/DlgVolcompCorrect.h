#pragma once

#include "errormap/VolcompCorrectForm.h"

#include <QDialog>

#include <memory>

class CFileChooser;
class COrvaneDoc;
class QLineEdit;
class QPushButton;

// Apply Corrections to a Volcomp Map: a modeless dialog in which the operator names the existing
// map file and the new one; OK merges the run the graph view displays into the existing map and
// closes the dialog once the new map is written, and leaves it open with both names otherwise.
class CDlgVolcompCorrect : public QDialog {
    Q_OBJECT
public:
    // Without a chooser the "..." buttons show the program's file dialog.
    CDlgVolcompCorrect(const COrvaneDoc& doc, QWidget* parent = nullptr, CFileChooser* chooser = nullptr);
    ~CDlgVolcompCorrect() override;

    const CVolcompCorrectForm& Form() const { return m_form; }

    void accept() override;

private:
    void Browse(bool existing);
    void ShowForm();

    const COrvaneDoc& m_doc;
    CVolcompCorrectForm m_form;
    std::unique_ptr<CFileChooser> m_ownChooser;
    CFileChooser* m_chooser;
    QLineEdit* m_existing;
    QLineEdit* m_new;
    QPushButton* m_ok;
};
