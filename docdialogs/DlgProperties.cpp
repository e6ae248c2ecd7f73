/*
 * Builds the calibration properties dialog. The texts it hands back live in separate members, set
 * by the setters and replaced only by a successful accept, so a cancelled dialog returns what it
 * was given. The template button opens the document's template in a read-only editor; the fixture
 * button edits the document's fixture correction directly and marks the document modified,
 * whatever happens to this dialog afterwards. accept checks the serial number and calibrator
 * through CPropertiesCheck before storing anything.
 */
#include "docdialogs/DlgProperties.h"

#include "docdialogs/DlgCmmCalibrationTemplate.h"
#include "docdialogs/DlgFixCorrData.h"
#include "docdialogs/PropertiesCheck.h"
#include "document/OrvaneDoc.h"
#include "framework/core/AppContext.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using fw::qt::FromQString;
using fw::qt::ToQString;

CDlgProperties::CDlgProperties(COrvaneDoc* doc, QWidget* parent) : QDialog(parent), m_doc(doc) {
    setWindowTitle("Calibration Properties");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_calibrator = new QComboBox(this);
    m_calibrator->setObjectName("calibrator");
    m_calibrator->setEditable(true);
    // Typed names are not added as items; the name list changes only when accept moves the chosen
    // name to the front.
    m_calibrator->setInsertPolicy(QComboBox::NoInsert);
    form->addRow("Calibration Personnel:", m_calibrator);
    m_serial = new QLineEdit(this);
    m_serial->setObjectName("serial");
    form->addRow("Machine Serial Number:", m_serial);
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName("comments");
    m_comments->setMinimumSize(340, 110);
    form->addRow("Comments:", m_comments);
    m_device = new QLabel(this);
    m_device->setObjectName("device");
    m_device->setFrameShape(QFrame::StyledPanel);
    form->addRow("Calibration Device:", m_device);
    layout->addLayout(form);

    auto* row = new QHBoxLayout;
    auto iconButton = [this, row](const char* name, QStyle::StandardPixmap icon, const char* text,
                                  const char* tip) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setIcon(style()->standardIcon(icon));
        button->setIconSize(QSize(24, 24));
        // The icon alone would not say what the button opens.
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setToolTip(tip);
        // With no document both buttons stay disabled, and their slots return early as well.
        button->setEnabled(m_doc != nullptr);
        row->addWidget(button);
        return button;
    };
    QToolButton* calTemplate = iconButton("template", QStyle::SP_FileDialogDetailedView, "&Template...",
                                          "Show the calibration template of the document");
    QToolButton* fixture = iconButton("fixture", QStyle::SP_FileDialogContentsView, "&Fixture Correction...",
                                      "Edit the fixture correction data");
    row->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    row->addWidget(buttons);
    layout->addLayout(row);
    connect(calTemplate, &QToolButton::clicked, this, &CDlgProperties::OnTemplate);
    connect(fixture, &QToolButton::clicked, this, &CDlgProperties::OnFixture);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgProperties::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgProperties::reject);
}

void CDlgProperties::SetCalibrator(const std::string& name) {
    m_calibratorText = name;
    m_calibrator->setCurrentText(ToQString(name));
}

void CDlgProperties::SetSerialNo(const std::string& serial) {
    m_serialText = serial;
    m_serial->setText(ToQString(serial));
}

void CDlgProperties::SetComments(const std::string& comments) {
    m_commentsText = comments;
    m_comments->setPlainText(ToQString(comments));
}

void CDlgProperties::SetDevice(const std::string& device) {
    m_device->setText(ToQString(device));
}

// Clearing the items can change the editable text, so the shown text is saved and put back
// afterwards.
void CDlgProperties::SetCalibratorList(const std::vector<std::string>& names) {
    m_calibrators = names;
    const QString shown = m_calibrator->currentText();
    m_calibrator->clear();
    for (const std::string& name : names)
        m_calibrator->addItem(ToQString(name));
    m_calibrator->setCurrentText(shown);
}

void CDlgProperties::OnTemplate() {
    if (!m_doc)
        return;
    CDlgCmmCalibrationTemplate editor(this);
    editor.SetTemplate(m_doc->GetCalTemplate());
    editor.SetReadOnly(true);
    editor.SetTitleText("Calibration Template of current file");
    editor.SetCreatorList(m_calibrators);
    // The editor is read-only, so accepting it stores nothing and the operator is told so instead.
    if (editor.exec() == QDialog::Accepted)
        fw::Context().prompt->Ask("The template data is read-only in this mode.\nChanges will not be saved.",
                                  "", fw::MB_ICONINFORMATION, 0);
}

void CDlgProperties::OnFixture() {
    if (!m_doc)
        return;
    // Works on a copy; the document changes only if the fixture dialog is accepted. The serial
    // number is shown there but not required.
    CFixCorrData fixCorr = m_doc->GetFixCorrData();
    CDlgFixCorrData dialog(this);
    dialog.SetValues({fixCorr.GetSkewX(), fixCorr.GetSkewY(), fixCorr.GetSkewZ(), fixCorr.GetSquareYX(),
                      fixCorr.GetSquareXZ(), fixCorr.GetSquareYZ()});
    dialog.SetSerialNo(fixCorr.GetSerialNo());
    dialog.SetSerialRequired(false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto& v = dialog.GetValues();
    fixCorr.SetSkew(v[0], v[1], v[2]);
    // SetSquare receives v[3], v[5], v[4], that is the dialog's YX, YZ and XZ values in that
    // order.
    fixCorr.SetSquare(v[3], v[5], v[4]);
    // Committed to the document at once, independent of this dialog's own OK or Cancel.
    m_doc->SetFixCorrData(fixCorr);
    m_doc->SetModifiedFlag(true);
}

// A non-empty message from CPropertiesCheck keeps the dialog open with nothing stored. Otherwise
// all three texts are taken from the controls and the chosen name goes to the front of the list,
// keeping it most recent first.
void CDlgProperties::accept() {
    const std::string calibrator = FromQString(m_calibrator->currentText());
    const std::string serial = FromQString(m_serial->text());
    const std::string message = CPropertiesCheck::Message(serial, calibrator);
    if (!message.empty()) {
        fw::Context().prompt->Ask(message, CPropertiesCheck::kIntro, fw::MB_ICONINFORMATION, 0);
        return;
    }
    m_calibratorText = calibrator;
    m_serialText = serial;
    m_commentsText = FromQString(m_comments->toPlainText());
    CPropertiesCheck::PutFirst(m_calibrators, calibrator);
    QDialog::accept();
}
