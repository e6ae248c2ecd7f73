/*
 * Implements the shared behaviour of the wizard data pages around a working copy of one axis.
 * Activation records the start time in the calibration information and sets the laser's manual
 * environment. It refuses the page unless a CMM controller exists and passes CheckCmm. Runs
 * consult StartsWithTheStepsItHas before the machine moves. Views are shown by selecting the
 * working axis in the document, posting a command to the main window and minimising the sheet. On
 * finish the end time and elapsed seconds join the comments, and m_newData (set by NoteNewData or
 * StoreAbortedAxis) decides whether the document is modified or only noted.
 */
#include "runs/ui/PpDataCollBase.h"

#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "errormap/MapStepCheck.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringRC.h"
#include "framework/core/StringTable.h"
#include "framework/qt/QtText.h"
#include "instruments/Laser.h"
#include "resources/StringIds.h"
#include "runs/LocalTimeText.h"
#include "runs/ui/DlgRangeVerify.h"
#include "runs/ui/WizardSheet.h"

#include <QTreeWidget>

using fw::qt::ToQString;

CPpDataCollBase::CPpDataCollBase(const char* caption, COrvaneDoc& doc, CEquipmentMgr* equipment,
                                 QWidget* parent)
    : CWizardPage(caption, parent), m_doc(doc), m_equipment(equipment) {}

int CPpDataCollBase::Ask(const std::string& text, unsigned style, const std::string& caption) {
    // The prompt takes the caption before the style, unlike this helper's order; its answer (such
    // as fw::IDYES) is returned unchanged.
    return fw::Context().prompt->Ask(text, caption, style, 0);
}

bool CPpDataCollBase::StartsWithTheStepsItHas() {
    // Found out here, before the machine moves, rather than by F9 after all the runs.
    const std::string tooFew = CMapStepCheck::TooFewStepsText(m_axis);
    // An empty text means the axis has enough steps; an axis whose id the operator already
    // accepted is not asked about again.
    if (tooFew.empty() || m_shortAxesAccepted.count(m_axis.GetId()))
        return true;
    if (Ask(tooFew + "\n\n" + fw::LoadString(ids::kStrStartRunAnyway),
            fw::MB_YESNO | fw::MB_ICONEXCLAMATION) != fw::IDYES)
        return false;
    // Only a Yes remembers the id, so after a No the next run of the same axis asks again.
    m_shortAxesAccepted.insert(m_axis.GetId());
    return true;
}

fw::MessageSink* CPpDataCollBase::MainWindow() {
    return fw::Context().mainWindow;
}

// ---- activation ----

bool CPpDataCollBase::CmmAccepts(int status, const std::string& text, unsigned icon) {
    // CMM_READY is the only status accepted; any other shows the text followed by the CMM's last
    // error, or the text alone when there is no equipment manager or CMM controller.
    if (status == CMM_READY)
        return true;
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    Ask(text + (cmm ? cmm->GetLastError() : std::string()), icon, fw::LoadString(ids::kStrCmmErrorCaption));
    return false;
}

bool CPpDataCollBase::PrepareActivation(CLaser* laser, int spare) {
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    CCalInfo info = m_doc.GetCalInfo();
    if (laser)
        info.SetCalDevice(laser->GetSystemInfo());
    info.SetSpare(spare);
    // m_startTime feeds the elapsed time in OnWizardFinish, and clearing m_newData makes only the
    // runs of this activation count as changes.
    m_startTime = fw::Context().clock->Now();
    m_newData = false;
    info.SetComments(info.GetComments() +
                     fw::Format(kStartTime, LocalTimeText(m_startTime, kTimeFormat).c_str()));
    // The start line goes into the file with the first run; on its own it changes nothing.
    m_doc.NoteCalInfo(info);
    // The laser's manual environment takes the calibration's humidity together with fixed
    // constants.
    if (laser)
        laser->SetEnvDataManual(info.GetHumidity(), 20.0, 20.0, 760.0);

    const std::string caption = fw::LoadString(ids::kStrCmmErrorCaption);
    // The calibration note and laser settings above are already applied when the CMM checks refuse
    // the page.
    if (!cmm) {
        Ask(kNoCmm, fw::MB_ICONEXCLAMATION, caption);
        return false;
    }
    // CheckCmm is handed m_maxVel and m_maxAccel; a returned refusal supplies the text and icon
    // shown, and no refusal lets the page open.
    if (const std::optional<Refusal> refusal = CheckCmm(*cmm, m_maxVel, m_maxAccel)) {
        Ask(refusal->text, refusal->icon, caption);
        return false;
    }
    return true;
}

// ---- the lists and the sheet ----

void CPpDataCollBase::ShowProperties(QTreeWidget* list, const std::vector<Row>& rows, int rowCount) {
    // Rows are written into existing top-level items, not added, so the list must already hold
    // them; e.g. rowCount 5 with 3 rows fills items 0 to 2 and leaves 3 and 4 as they were.
    for (int i = 0; i < rowCount && i < int(rows.size()); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        item->setText(0, ToQString(rows[size_t(i)].property));
        item->setText(1, ToQString(rows[size_t(i)].value));
        item->setText(2, ToQString(rows[size_t(i)].unit));
    }
}

void CPpDataCollBase::ShowSheetMinimised() {
    if (CWizardSheet* sheet = Sheet())
        sheet->Minimise();
}

void CPpDataCollBase::RestoreSheet() {
    if (CWizardSheet* sheet = Sheet())
        sheet->Restore();
}

void CPpDataCollBase::FocusMainWindow() {
    // Activates the sheet's parent widget, only when the page has a sheet and that sheet has a
    // parent.
    if (QWidget* frame = Sheet() ? Sheet()->parentWidget() : nullptr)
        frame->activateWindow();
}

void CPpDataCollBase::ShowMainView(unsigned command) {
    // The document selects the working axis first, so the view the command opens shows it.
    ShowWorkingAxis();
    if (fw::MessageSink* frame = MainWindow()) {
        frame->Post(command);
        frame->Send(fw::msg::Make<fw::msg::kRunStatusText>(0, 0, CStringRC(std::string(kWizardHidden))));
    }
    ShowSheetMinimised();
    FocusMainWindow();
}

void CPpDataCollBase::ShowWorkingAxis() {
    m_doc.SelectDisplayAxis(m_axis.GetId(), ChosenKind());
}

// ---- the axis dialogs ----

void CPpDataCollBase::OnButtonWizOffsets() {
    CDlgRangeVerify dialog(m_axis, m_equipment ? m_equipment->GetCMMCtrl() : nullptr, this);
    // Only an accepted dialog writes the working axis back to the document and refreshes the
    // property list; a cancel leaves the document untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_doc.SetAxisData(&m_axis, false);
    UpdatePropertyList();
}

// ---- leaving ----

bool CPpDataCollBase::OnWizardBack() {
    // Back is refused while a collection runs, so the sheet stays on this page.
    if (m_collecting) {
        Ask(kCollecting, fw::MB_ICONINFORMATION, "Information");
        return false;
    }
    return true;
}

void CPpDataCollBase::OnWizardFinish() {
    const auto end = fw::Context().clock->Now();
    // Counted from the latest activation and truncated to whole seconds; e.g. a start at
    // 10:00:00.8 and an end at 10:02:05.3 give 124 seconds.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(end - m_startTime).count();
    CCalInfo info = m_doc.GetCalInfo();
    info.SetComments(info.GetComments() + fw::Format(kEndTime, LocalTimeText(end, kTimeFormat).c_str(),
                                                     ElapsedText((long long)elapsed).c_str()));
    // A collection that measured nothing leaves the document as it found it.
    if (m_newData)
        m_doc.ModifyCalInfo(info);
    else
        m_doc.NoteCalInfo(info);
}

void CPpDataCollBase::StoreAbortedAxis() {
    const CAxisData stored = m_doc.GetAxisData(m_axis.GetId());
    // An id of 0, a different stored id or any difference in measurements writes the working axis
    // back and marks new data; otherwise the working axis becomes the stored copy again.
    if (m_axis.GetId() != 0 && stored.GetId() == m_axis.GetId() && stored.HasSameMeasurements(m_axis)) {
        m_axis = stored;
        return;
    }
    m_doc.SetAxisData(&m_axis, false);
    m_newData = true;
}
