/*
 * Shows the document's dialogs as Qt windows. The editing dialogs are modal: they run with exec
 * and copy their values back only on Accept. The smoothing window and the single-axis measurement
 * dialog stay open without blocking, and QPointer tracks them so a window that deletes itself
 * leaves a null pointer. The calibration wizard's start, its equipment check and the wizard
 * notifier are callbacks the owner sets. SetEquipment must be called before the measurement dialog
 * can open, because it builds the equipment slots that dialog needs.
 */
#include "shell/DocumentDialogsQt.h"

#include "cmm/CMMCtrl.h"
#include "docdialogs/DlgFixCorrData.h"
#include "docdialogs/DlgImportFCD.h"
#include "docdialogs/DlgProperties.h"
#include "docdialogs/DlgSelectData.h"
#include "docdialogs/DlgSmoothing.h"
#include "docdialogs/DlgStdDeflectionPars.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "instruments/Laser1D.h"
#include "instruments/Laser6D.h"
#include "runs/EquipmentSlots.h"
#include "runs/ui/DlgAxisData.h"
#include "runs/ui/DlgAxisMeasSetup.h"
#include "runs/ui/DlgMetroCmmAxisMeas.h"
#include "runs/ui/HoldInDocument.h"

// Both modeless windows may still be open at teardown. The QPointer checks skip any window that
// has already closed itself.
CDocumentDialogsQt::~CDocumentDialogsQt() {
    CloseSmoothing();
    if (m_axisMeas)
        delete m_axisMeas.data();
}

bool CDocumentDialogsQt::IsSmoothingOpen() const {
    return !m_smoothing.isNull();
}

CDlgSmoothing* CDocumentDialogsQt::Smoothing() const {
    return m_smoothing.data();
}

bool CDocumentDialogsQt::Has(Dialog dialog) const {
    if (dialog == kCalibrationWizard)
        return bool(m_startWizard);
    // Besides the wizard, which depends on a start callback having been set, only these three
    // dialogs are reported as available.
    return dialog == kStdDeflections || dialog == kAxisEditor || dialog == kMetrologyTest;
}

void CDocumentDialogsQt::StartCalibrationWizard(COrvaneDoc& doc) {
    if (m_startWizard)
        m_startWizard(doc);
}

bool CDocumentDialogsQt::CmmLaserConnected() const {
    // Returns false when no equipment check was set.
    return m_wizardEquipment && m_wizardEquipment();
}

bool CDocumentDialogsQt::EditProperties(COrvaneDoc& doc, Properties& properties) {
    CDlgProperties dialog(&doc, m_parent);
    dialog.SetCalibratorList(properties.calibrators);
    dialog.SetCalibrator(properties.calibrator);
    dialog.SetSerialNo(properties.serialNo);
    dialog.SetComments(properties.comments);
    dialog.SetDevice(properties.device);
    // On Cancel the properties stay as they were. The device is passed in but never read back.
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
    dialog.SetValues({values.GetSkewX(), values.GetSkewY(), values.GetSkewZ(), values.GetSquareYX(),
                      values.GetSquareXZ(), values.GetSquareYZ()});
    // The document's serial is shown, not edited: only the six values go back into the document.
    dialog.SetSerialNo(values.GetSerialNo());
    dialog.SetSerialRequired(false);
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
    // The choice is written only after Accept.
    choice = dialog.GetChoice();
    return true;
}

bool CDocumentDialogsQt::SelectData(CDataSelection& selection, int axis, const std::string& title) {
    CDlgSelectData dialog(selection, axis, m_parent);
    dialog.SetTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The whole selection is replaced by the dialog's table.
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
        // With delete-on-close, closing frees the window and m_smoothing becomes null, so the next
        // call makes a new one.
        m_smoothing->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_smoothing->show();
    m_smoothing->raise();
    m_smoothing->activateWindow();
}

void CDocumentDialogsQt::CloseSmoothing() {
    // Deleting through the QPointer clears it, so IsSmoothingOpen returns false afterwards.
    if (m_smoothing)
        delete m_smoothing.data();
}

void CDocumentDialogsQt::NotifyWizardPages() {
    if (m_notifyWizards)
        m_notifyWizards();
}

// ---- the axis data editor and the single-axis metrology test ----

void CDocumentDialogsQt::SetEquipment(CEquipmentMgr* equipment) {
    m_equipment = equipment;
    // The slots are rebuilt for each equipment manager and dropped for a null one, which then
    // keeps ShowAxisMeasurement from opening anything.
    m_slots = equipment ? std::make_unique<CEquipmentSlots>(*equipment) : nullptr;
}

bool CDocumentDialogsQt::EditAxisData(CAxisData& axis, int dataType) {
    CDlgAxisData dialog(m_chooser, m_parent);
    dialog.SetAxisData(axis);
    dialog.SetErrorKind(dataType);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    axis = dialog.GetAxisData();
    return true;
}

bool CDocumentDialogsQt::SetUpAxisMeasurement(AxisMeasSettings& settings) {
    CDlgMetroCmmAxisMeas dialog(m_parent);
    // The settings go into the dialog's public fields and come back only on Accept.
    dialog.m_nTimeBetweenTests = settings.minutes;
    dialog.m_nNumberOfTests = settings.tests;
    dialog.m_bCycleAxis = settings.cycle;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings.minutes = dialog.m_nTimeBetweenTests;
    settings.tests = dialog.m_nNumberOfTests;
    settings.cycle = dialog.m_bCycleAxis;
    return true;
}

CDlgAxisMeasSetup* CDocumentDialogsQt::AxisMeasDialog() const {
    return m_axisMeas.data();
}

void CDocumentDialogsQt::ShowAxisMeasurement(COrvaneDoc& doc, const AxisMeasSettings& settings) {
    // Without equipment slots the test dialog cannot be built, so nothing is shown.
    if (!m_slots)
        return;
    // A new dialog is made when none is open or the document holds a different one. HoldInDocument
    // records it through the document's getter and setter, and the opened callback is told of it.
    if (!m_axisMeas || doc.GetAxisMeasDialog() != m_axisMeas.data()) {
        m_axisMeas = new CDlgAxisMeasSetup(doc, *m_slots, m_parent, nullptr, m_chooser);
        HoldInDocument(doc, m_axisMeas.data(), &COrvaneDoc::GetAxisMeasDialog,
                       &COrvaneDoc::SetAxisMeasDialog);
        if (m_axisMeasOpened)
            m_axisMeasOpened(m_axisMeas.data());
    }
    // An already open dialog also takes the new repeat settings. showNormal brings it back if it
    // was minimised.
    m_axisMeas->SetRepeat(settings.minutes, settings.tests, settings.cycle);
    m_axisMeas->showNormal();
    m_axisMeas->raise();
    m_axisMeas->activateWindow();
}

bool CDocumentDialogsQt::AxisMeasurementDevicesReady() const {
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    // The CMM must be connected. If a 1-D laser is present, its connection alone decides;
    // otherwise a 6-D laser must exist and be connected.
    if (!cmm || !cmm->IsConnected())
        return false;
    if (CLaser1D* laser = m_equipment->GetLaser1D())
        return laser->IsConnected();
    CLaser6D* laser6d = m_equipment->GetLaser6D();
    return laser6d && laser6d->IsConnected();
}

std::string CDocumentDialogsQt::ReadCmmSerialNo() {
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    // Returns an empty string when there is no equipment or no controller.
    return cmm ? cmm->GetCmmSerialNo() : std::string();
}

bool CDocumentDialogsQt::IsCmmHomed() {
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    enHWStatusHomed homed = HOMED_UNKNOWN;
    // Returns true only when the query answers CMM_READY and reports HOMED. An unknown state
    // counts as not homed.
    return cmm && cmm->GetHomedStatus(homed) == CMM_READY && homed == HOMED;
}
