/*
 * Lays out the two read-only path fields with their "..." buttons, the note and OK/Cancel, and
 * leaves every decision to a CVolcompCorrectForm. Each change to the form goes through ShowForm,
 * which copies both paths into the fields and enables OK only when both are set. accept closes the
 * dialog only when the form's OnOK succeeds, so a failed merge leaves it open with its names.
 */
#include "errormap/ui/DlgVolcompCorrect.h"

#include "errormap/ui/DialogFileChooser.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString PathText(const std::string& path) {
    // Decoded as a file name with QFile::decodeName rather than read as plain text.
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

} // namespace

CDlgVolcompCorrect::CDlgVolcompCorrect(const COrvaneDoc& doc, QWidget* parent, CFileChooser* chooser)
    : QDialog(parent), m_doc(doc), m_ownChooser(chooser ? nullptr : new CDialogFileChooser(this)),
      m_chooser(chooser ? chooser : m_ownChooser.get()) {
    setWindowTitle(CVolcompCorrectForm::kTitle);
    setModal(false);

    auto* files = new QGridLayout;
    // The label spans both columns of grid row row*2, and the field and its button share row*2+1,
    // so the first file uses grid rows 0 and 1 and the second rows 2 and 3.
    auto addRow = [this, files](int row, const char* label, bool existing) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 48);
        auto* browse = new QPushButton("...", this);
        browse->setObjectName(existing ? "browseExisting" : "browseNew");
        browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance("...") * 4);
        // The flag sent to Browse tells the form which path the chosen file replaces.
        connect(browse, &QPushButton::clicked, this, [this, existing] { Browse(existing); });
        files->addWidget(new QLabel(label, this), row * 2, 0, 1, 2);
        files->addWidget(edit, row * 2 + 1, 0);
        files->addWidget(browse, row * 2 + 1, 1);
        return edit;
    };
    m_existing = addRow(0, "Existing Volcomp File Name:", true);
    m_new = addRow(1, "New Volcomp File Name:", false);

    auto* note = new QLabel(CVolcompCorrectForm::kNote, this);
    note->setWordWrap(true);
    note->setFrameShape(QFrame::StyledPanel);
    note->setMargin(6);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgVolcompCorrect::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgVolcompCorrect::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // Runs last because it needs m_existing, m_new and m_ok; with both paths empty, OK starts
    // disabled.
    ShowForm();
}

CDlgVolcompCorrect::~CDlgVolcompCorrect() = default;

void CDlgVolcompCorrect::Browse(bool existing) {
    // A cancelled choice leaves the fields and the OK button as they were.
    if (m_form.Browse(existing, *m_chooser))
        ShowForm();
}

void CDlgVolcompCorrect::ShowForm() {
    m_existing->setText(PathText(m_form.ExistingPath()));
    m_new->setText(PathText(m_form.NewPath()));
    m_ok->setEnabled(m_form.IsOkEnabled());
}

void CDlgVolcompCorrect::accept() {
    if (m_form.OnOK(m_doc))
        QDialog::accept();
}
