/*
 * Qt side of CDocumentDialogs: each editing call copies the caller's values into a modal dialog
 * and runs exec. The values are written back only when the user accepts; otherwise the call
 * returns false. The smoothing window is the one modeless dialog, held through a QPointer so it
 * can close itself. The calibration wizard and its equipment check are callbacks set from outside
 * and do nothing until set.
 */
#include "docdialogs/DocumentDialogsQt.h"

#include "docdialogs/DlgFixCorrData.h"
#include "docdialogs/DlgImportFCD.h"
#include "docdialogs/DlgProperties.h"
#include "docdialogs/DlgSelectData.h"
#include "docdialogs/DlgSmoothing.h"
#include "docdialogs/DlgStdDeflectionPars.h"

CDocumentDialogsQt::~CDocumentDialogsQt() {
    // A smoothing window that is still open is deleted here, and its destructor unregisters it
    // from its document.
    CloseSmoothing();
}

bool CDocumentDialogsQt::IsSmoothingOpen() const {
    // QPointer turns null when the window is deleted, including when the user closes it under
    // WA_DeleteOnClose.
    return !m_smoothing.isNull();
}

CDlgSmoothing* CDocumentDialogsQt::Smoothing() const {
    return m_smoothing.data();
}

bool CDocumentDialogsQt::Has(Dialog dialog) const {
    // The wizard counts as present only once a start function is set; of the other dialogs, only
    // the standard deflections are reported.
    if (dialog == kCalibrationWizard)
        return bool(m_startWizard);
    return dialog == kStdDeflections;
}

void CDocumentDialogsQt::StartCalibrationWizard(COrvaneDoc& doc) {
    if (m_startWizard)
        m_startWizard(doc);
}

bool CDocumentDialogsQt::CmmLaserConnected() const {
    // False when no equipment callback is set.
    return m_wizardEquipment && m_wizardEquipment();
}

bool CDocumentDialogsQt::EditProperties(COrvaneDoc& doc, Properties& properties) {
    CDlgProperties dialog(&doc, m_parent);
    dialog.SetCalibratorList(properties.calibrators);
    dialog.SetCalibrator(properties.calibrator);
    dialog.SetSerialNo(properties.serialNo);
    dialog.SetComments(properties.comments);
    // The device is shown but not read back; only the calibrator, serial number, comments and list
    // are copied out.
    dialog.SetDevice(properties.device);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    properties.calibrator = dialog.GetCalibrator();
    properties.serialNo = dialog.GetSerialNo();
    properties.comments = dialog.GetComments();
    properties.calibrators = dialog.GetCalibratorList();
    return true;
}

bool CDocumentDialogsQt::EditFixCorr(CFixCorrData& values) {
    CDlgFixCorrData dialog(m_parent);
    // Dialog order: skews X, Y, Z, then squareness YX, XZ, YZ.
    dialog.SetValues({values.GetSkewX(), values.GetSkewY(), values.GetSkewZ(), values.GetSquareYX(),
                      values.GetSquareXZ(), values.GetSquareYZ()});
    dialog.SetSerialNo(values.GetSerialNo());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const auto& v = dialog.GetValues();
    values.SetSkew(v[0], v[1], v[2]);
    values.SetSquare(v[3], v[5], v[4]);
    values.SetSerialNo(dialog.GetSerialNo());
    return true;
}

bool CDocumentDialogsQt::ImportFixCorr(const CFixCorrData& current, const CFixCorrData& imported,
                                       int& choice) {
    CDlgImportFCD dialog(current, imported, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // choice is written only on acceptance.
    choice = dialog.GetChoice();
    return true;
}

bool CDocumentDialogsQt::SelectData(CDataSelection& selection, int axis, const std::string& title) {
    // The dialog edits its own copy; selection is replaced only when accepted.
    CDlgSelectData dialog(selection, axis, m_parent);
    dialog.SetTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    selection = dialog.GetTable();
    return true;
}

bool CDocumentDialogsQt::EditStdDeflections(CStdDeflection& deflection) {
    CDlgStdDeflectionPars dialog(m_parent);
    dialog.SetStdDeflection(deflection);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    deflection = dialog.GetStdDeflection();
    return true;
}

void CDocumentDialogsQt::ShowSmoothing(COrvaneDoc& doc) {
    // One smoothing window: asking again brings the open one to the front.
    if (!m_smoothing) {
        m_smoothing = new CDlgSmoothing(doc, m_parent);
        // Closing the window deletes it, and its destructor unregisters it from the document.
        m_smoothing->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_smoothing->show();
    m_smoothing->raise();
    m_smoothing->activateWindow();
}

void CDocumentDialogsQt::CloseSmoothing() {
    if (m_smoothing)
        delete m_smoothing.data();
}

void CDocumentDialogsQt::NotifyWizardPages() {
    if (m_notifyWizards)
        m_notifyWizards();
}
