/*
 * Carries out the screen side of the wizard start: Start hands the launcher to
 * CCalWizardStart::Run, which calls back through the Ui overrides below. Each open sheet is held
 * in a QPointer, so it reads null once Qt has destroyed it. Each new sheet is also registered in
 * the document through HoldInDocument. The open-document callback, the receiver and the 6-D page
 * factory must be set before OpenWizard to reach a new sheet.
 */
#include "runs/ui/CalWizardLauncher.h"

#include "cmm/MachineHoming.h"
#include "document/OrvaneDoc.h"
#include "equipment/ui/DlgSelectLaser.h"
#include "framework/core/Messages.h"
#include "framework/qt/BusyCursor.h"
#include "framework/qt/FrameClient.h"
#include "runs/ui/HoldInDocument.h"
#include "runs/ui/PpDataColl1d.h"
#include "runs/ui/PsCalWiz1d.h"
#include "runs/ui/PsCalWiz6d.h"

#include <QTimer>

CCalWizardLauncher::CCalWizardLauncher(COrvaneDoc& doc, CEquipmentMgr* equipment, QWidget* frame)
    : m_doc(doc), m_equipment(equipment), m_frame(frame) {}

CPsCalWiz1d* CCalWizardLauncher::Wizard1d() const {
    return m_wizard1d.data();
}

CPsCalWiz6d* CCalWizardLauncher::Wizard6d() const {
    return m_wizard6d.data();
}

void CCalWizardLauncher::Start() {
    CCalWizardStart::Run(m_doc, m_equipment, *this);
}

bool CCalWizardLauncher::Home(CCMMCtrl& cmm) {
    return CMachineHoming::EnsureHomed(cmm);
}

// Without equipment no dialog is shown; -1 means no laser, also when the dialog is cancelled.
int CCalWizardLauncher::ChooseLaser() {
    if (!m_equipment)
        return -1;
    CDlgSelectLaser dialog(*m_equipment, m_frame);
    // Held for the whole exec call, so the busy cursor pauses while the user chooses.
    const fw::qt::BusyCursor::Pause arrow;
    return dialog.exec() == QDialog::Accepted ? dialog.Choice() : -1;
}

void CCalWizardLauncher::FocusWizard(bool sixD) {
    // Both pointers are cast to QWidget to give the conditional one type; a sheet already
    // destroyed reads null and nothing is done.
    QWidget* sheet =
        sixD ? static_cast<QWidget*>(m_wizard6d.data()) : static_cast<QWidget*>(m_wizard1d.data());
    if (!sheet)
        return;
    // showNormal brings a minimized sheet back before it is raised and given focus.
    sheet->showNormal();
    sheet->raise();
    sheet->activateWindow();
}

void CCalWizardLauncher::FinishWizard(bool sixD) {
    CCalWizSheet* sheet =
        sixD ? static_cast<CCalWizSheet*>(m_wizard6d.data()) : static_cast<CCalWizSheet*>(m_wizard1d.data());
    // A sheet that collects data keeps its page for the worker.
    if (sheet && !sheet->IsCollectingData())
        sheet->OnFinish();
}

void CCalWizardLauncher::OpenWizard(bool sixD, const CCalWizardStart::SheetStart& start) {
    // The start values are copied into the information page's own struct; they reach the page only
    // after the receiver has been called.
    CPpCalibrationInfo::Start fill;
    fill.date = start.date;
    fill.personel = start.personel;
    fill.serial = start.serial;
    fill.templateName = start.templateName;
    fill.description = start.description;
    fill.humidityPosition = start.humidityPosition;
    fill.calTemplate = start.calTemplate;
    fill.personelList = start.personelList;

    CCalWizSheet* sheet = nullptr;
    fw::qt::FrameClient* page = nullptr;
    if (sixD) {
        auto* wizard = new CPsCalWiz6d(m_doc, m_equipment, m_open, m_frame);
        // Without a factory no data page is added, and the dynamic_cast below yields null for
        // anything that is not a FrameClient.
        if (m_dataPage6d)
            wizard->AddDataPage(m_dataPage6d(*wizard));
        page = dynamic_cast<fw::qt::FrameClient*>(wizard->DataPage());
        m_wizard6d = wizard;
        // The document is told of the sheet through its own getter and setter pair for the 6-D
        // wizard.
        HoldInDocument(m_doc, wizard, &COrvaneDoc::GetWizard6d, &COrvaneDoc::SetWizard6d);
        sheet = wizard;
    } else {
        auto* wizard = new CPsCalWiz1d(m_doc, m_equipment, m_open, m_frame);
        page = &wizard->DataPage1d();
        m_wizard1d = wizard;
        HoldInDocument(m_doc, wizard, &COrvaneDoc::GetWizard1d, &COrvaneDoc::SetWizard1d);
        sheet = wizard;
    }
    // The receiver gets the sheet and its data page (possibly null) before the sheet is filled and
    // shown.
    if (m_receiver)
        m_receiver(sixD, page, sheet);
    sheet->InfoPage().SetStart(fill);
    // Automatic humidity passes the measured value on; otherwise the page keeps what SetStart gave
    // it.
    if (start.humidityAutomatic)
        sheet->InfoPage().SetHumidityAutomatic(start.humidity);
    // Start falls back to the information page when page 1 refuses.
    sheet->Start(start.startPage);
}

void CCalWizardLauncher::NotifyDataPages() {
    // Posted: the page re-reads its axis after the command that changed it has ended.
    for (QWidget* sheet :
         {static_cast<QWidget*>(m_wizard1d.data()), static_cast<QWidget*>(m_wizard6d.data())}) {
        // Either sheet may be null after closing; a sheet whose data page is missing or not a
        // FrameClient is skipped.
        auto* wizard = dynamic_cast<CCalWizSheet*>(sheet);
        auto* page = wizard ? dynamic_cast<fw::qt::FrameClient*>(wizard->DataPage()) : nullptr;
        if (!page)
            continue;
        // The lambda runs on a later pass of the event loop. It is bound to the sheet as its
        // context, and it also checks the QPointer, so a sheet destroyed in between gets no
        // message.
        QPointer<QWidget> alive(sheet);
        QTimer::singleShot(0, sheet, [alive, page] {
            if (alive)
                page->OnFrameMessage(fw::Message{fw::msg::kDocumentUpdate, 0, 0, {}});
        });
    }
}
