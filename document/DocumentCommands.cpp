/*
 * Routes the calibration document's menu commands. OnUpdate decides for each command id whether it
 * is enabled and checked, and OnCommand runs a command only after that same rule passes, so a
 * disabled command is absorbed without acting. Contiguous id ranges (display type, display axis,
 * and eight runs each for choosing, error deletion and run deletion) become a zero-based index by
 * subtracting the range's first id. Axis edits work on a copy of the displayed axis, store it back
 * at the displayed index, then tell the views with an update hint. Without a file chooser the file
 * import and export commands do nothing.
 */
#include "document/DocumentCommands.h"

#include "app/AppData.h"
#include "app/CommandIds.h"
#include "document/FileChooser.h"
#include "document/OrvaneDoc.h"
#include "document/TransAsciiOrvane.h"
#include "document/UpdateHints.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

namespace {

constexpr int kDataTypes = 6;

// Inclusive at both ends: with first 10 and last 17, both 10 and 17 are in and 18 is not.
bool InRange(unsigned id, unsigned first, unsigned last) {
    return id >= first && id <= last;
}

// The file base name as the proposed file name, when it can name a file.
std::string ProposedName(const COrvaneDoc& doc, const char* extension) {
    // An empty name gives an empty proposal rather than the bare extension: "" stays "", while
    // "Run1" becomes "Run1.fcd".
    const std::string name = fw::Paths::RecordName(doc.GetCalInfo().GetFileBaseName());
    return name.empty() ? name : name + extension;
}

} // namespace

// The document and dialogs are held by reference, so both must outlive these commands; the chooser
// may be null.
CDocumentCommands::CDocumentCommands(COrvaneDoc& doc, CDocumentDialogs& dialogs, CFileChooser* chooser)
    : m_doc(doc), m_dialogs(dialogs), m_chooser(chooser) {}

// ---- enable rules ----

bool CDocumentCommands::RunHasData(int run) const {
    // A run has data when any of the six types is complete in the displayed run status; only such
    // a run can be deleted whole.
    const CRunStatus status = m_doc.GetDisplayRunStatus();
    for (int type = 0; type < kDataTypes; ++type)
        if (status.GetStatus(run, type) == RUN_COMPLETE)
            return true;
    return false;
}

// Enabled only when the displayed type is complete in the run; checked only when also enabled and
// used in the error map, so a run without data never shows a check.
CommandState CDocumentCommands::RunState(int run) const {
    const CRunStatus status = m_doc.GetDisplayRunStatus();
    const int type = m_doc.GetDisplayDataType();
    CommandState state;
    state.enabled = status.GetStatus(run, type) == RUN_COMPLETE;
    state.checked = state.enabled && status.IsUsedInEM(run, type) > 0;
    return state;
}

// Returns false for ids this class does not handle, so the caller can route them elsewhere; for
// its own ids the state is reset to the default (disabled, unchecked) before the rule fills it in.
bool CDocumentCommands::OnUpdate(unsigned id, CommandState& state) const {
    const bool wizard6dClosed = m_doc.GetWizard6d() == nullptr;
    const bool haveAxes = m_doc.GetAxisCount() > 0;
    state = CommandState();
    if (InRange(id, cmd::kDisplayTypeLinear, cmd::kDisplayTypeEnvironment)) {
        state.enabled = true;
        // The offset of the id in its range is the data type index it stands for, checked when it
        // is the displayed one.
        state.checked = m_doc.GetDisplayDataType() == int(id - cmd::kDisplayTypeLinear);
        return true;
    }
    if (InRange(id, cmd::kDisplayAxisX, cmd::kDisplayAxisZ)) {
        state.enabled = true;
        state.checked = m_doc.GetDisplayAxisSlot() == enAxis(id - cmd::kDisplayAxisX);
        return true;
    }
    if (InRange(id, cmd::kChooseRun1, cmd::kChooseRun8)) {
        // Choose-run takes both its enabled and checked state from RunState.
        state = RunState(int(id - cmd::kChooseRun1));
        return true;
    }
    if (InRange(id, cmd::kDeleteErrorRun1, cmd::kDeleteErrorRun8)) {
        // Deleting a run's error data needs only the displayed type to be complete; this item
        // never shows a check.
        state.enabled = RunState(int(id - cmd::kDeleteErrorRun1)).enabled;
        return true;
    }
    if (InRange(id, cmd::kDeleteRun1, cmd::kDeleteRun8)) {
        // Deleting the whole run needs complete data of any type in that run.
        state.enabled = RunHasData(int(id - cmd::kDeleteRun1));
        return true;
    }
    switch (id) {
    case cmd::kCalibrationWizard:
        state = OnUpdateCalibrationWizard();
        return true;
    case cmd::kFileProperties:
    case cmd::kErrorMapData:
    case cmd::kEditFixtureCorrection:
    case cmd::kGraphDeleteAll:
        state.enabled = true;
        return true;
    case cmd::kFileImportAscii:
        // ASCII import only into a document without a CMM serial number, and not while the 6d
        // wizard is open.
        state.enabled = m_doc.GetCalInfo().GetCmmSerialNo().empty() && wizard6dClosed;
        return true;
    case cmd::kFileExportAscii:
    case cmd::kFileExportExcel:
    case cmd::kImportFixtureCorrection:
        state.enabled = wizard6dClosed && haveAxes;
        return true;
    case cmd::kEditStdDeflections:
        // Needs the dialog, no open 1d wizard, and a volumetric compensation model of 1 in the
        // template.
        state.enabled = m_dialogs.Has(CDocumentDialogs::kStdDeflections) && m_doc.GetWizard1d() == nullptr &&
                        m_doc.GetCalTemplate().GetVolCompModel() == 1;
        return true;
    case cmd::kAxisDataEdit:
        // Editing needs an axis type and slot actually selected, besides axes in the document and
        // a closed 6d wizard.
        state.enabled = m_dialogs.Has(CDocumentDialogs::kAxisEditor) && wizard6dClosed && haveAxes &&
                        m_doc.GetDisplayAxisType() != AT_NONE && m_doc.GetDisplayAxisSlot() != AXIS_NONE;
        return true;
    case cmd::kAxisDataSmoothing:
        // Smoothing is offered only while both the average line and its smoothed form are on.
        state.enabled = m_doc.GetAverageLine() && m_doc.GetSmoothAverageLine();
        return true;
    case cmd::kMetrologyAxisMeasurement:
        // One set-up drives the CMM at a time: the test's own dialog, or a calibration wizard, and
        // whatever run or alignment either has going.
        state.enabled = m_dialogs.Has(CDocumentDialogs::kMetrologyTest) &&
                        m_dialogs.AxisMeasurementDevicesReady() && m_doc.GetAxisMeasDialog() == nullptr &&
                        m_doc.GetWizard1d() == nullptr && wizard6dClosed;
        // Shows checked while the test's dialog is open, although the same condition keeps the
        // command disabled then.
        state.checked = m_doc.GetAxisMeasDialog() != nullptr;
        return true;
    // The graph aids below are always enabled and checked while their document flag is nonzero;
    // the smoothed average line is offered only while the average line is on.
    case cmd::kAverageLine:
        state.enabled = true;
        state.checked = m_doc.GetAverageLine() != 0;
        return true;
    case cmd::kSmoothAverageLine:
        state.enabled = m_doc.GetAverageLine() != 0;
        state.checked = m_doc.GetAverageLine() && m_doc.GetSmoothAverageLine();
        return true;
    case cmd::kRemoveSlope:
        state.enabled = true;
        state.checked = m_doc.GetRemoveSlope() != 0;
        return true;
    case cmd::kRemoveHysteresis:
        state.enabled = true;
        state.checked = m_doc.GetRemoveHysteresis() != 0;
        return true;
    case cmd::kOffsetLines:
        state.enabled = true;
        state.checked = m_doc.GetOffsetLines() != 0;
        return true;
    default:
        // Not a command of this class.
        return false;
    }
}

// An unknown id returns false; a known id whose rule disables it returns true without acting, so
// it counts as handled and goes nowhere else.
bool CDocumentCommands::OnCommand(unsigned id) {
    CommandState state;
    if (!OnUpdate(id, state))
        return false;
    if (!state.enabled)
        return true;
    // The ranges are tested in the same order as in OnUpdate, and the offset in each range is
    // passed on as the type, slot or run.
    if (InRange(id, cmd::kDisplayTypeLinear, cmd::kDisplayTypeEnvironment))
        OnChooseParErr(int(id - cmd::kDisplayTypeLinear));
    else if (InRange(id, cmd::kDisplayAxisX, cmd::kDisplayAxisZ))
        OnDisplayAxis(int(id - cmd::kDisplayAxisX));
    else if (InRange(id, cmd::kChooseRun1, cmd::kChooseRun8))
        OnChooseRun(int(id - cmd::kChooseRun1));
    else if (InRange(id, cmd::kDeleteErrorRun1, cmd::kDeleteErrorRun8))
        OnDeleteError(int(id - cmd::kDeleteErrorRun1));
    else if (InRange(id, cmd::kDeleteRun1, cmd::kDeleteRun8))
        OnDeleteRun(int(id - cmd::kDeleteRun1));
    else
        switch (id) {
        case cmd::kCalibrationWizard:
            OnCalibrationWizard();
            break;
        case cmd::kFileProperties:
            OnFileProperties();
            break;
        case cmd::kErrorMapData:
            OnAnalysisErrorMapData();
            break;
        case cmd::kEditFixtureCorrection:
            OnFixtureCorrData();
            break;
        case cmd::kGraphDeleteAll:
            OnGraphDeleteAll();
            break;
        case cmd::kFileImportAscii:
            OnFileImportAscii();
            break;
        case cmd::kFileExportAscii:
            OnFileExportAscii();
            break;
        case cmd::kFileExportExcel:
            OnFileExportToExcel();
            break;
        case cmd::kImportFixtureCorrection:
            OnFileImportFCD();
            break;
        case cmd::kEditStdDeflections:
            OnAnalysisAdvEditStdCoef();
            break;
        case cmd::kAxisDataEdit:
            OnAxisDataEdit();
            break;
        case cmd::kAxisDataSmoothing:
            OnAxisDataSmoothing();
            break;
        case cmd::kMetrologyAxisMeasurement:
            OnToolsMetrologyTestsCmmAxisMeasurement();
            break;
        case cmd::kAverageLine:
            // The two average-line toggles pass true so turning either off also closes the
            // smoothing dialog; the other toggles leave it open.
            Toggle(&COrvaneDoc::GetAverageLine, &COrvaneDoc::SetAverageLine, true);
            break;
        case cmd::kSmoothAverageLine:
            Toggle(&COrvaneDoc::GetSmoothAverageLine, &COrvaneDoc::SetSmoothAverageLine, true);
            break;
        case cmd::kRemoveSlope:
            Toggle(&COrvaneDoc::GetRemoveSlope, &COrvaneDoc::SetRemoveSlope, false);
            break;
        case cmd::kRemoveHysteresis:
            Toggle(&COrvaneDoc::GetRemoveHysteresis, &COrvaneDoc::SetRemoveHysteresis, false);
            break;
        case cmd::kOffsetLines:
            Toggle(&COrvaneDoc::GetOffsetLines, &COrvaneDoc::SetOffsetLines, false);
            break;
        default:
            break;
        }
    return true;
}

// ---- display selection and graph aids ----

void CDocumentCommands::OnChooseParErr(int type) {
    m_doc.SetDisplayDataType(type);
    m_doc.UpdateAllViews(hint::kDisplaySelection);
}

void CDocumentCommands::OnDisplayAxis(int slot) {
    // Switching the slot also resets the displayed axis type to AT_RIGID and its index to 0, so a
    // type and index chosen under the previous slot are not carried over.
    m_doc.SetDisplayAxisSlot(enAxis(slot));
    m_doc.SetDisplayAxisType(AT_RIGID);
    m_doc.SetDisplayAxisIndex(0);
    m_doc.UpdateAllViews(hint::kDisplaySelection);
}

void CDocumentCommands::Toggle(int (COrvaneDoc::*get)() const, void (COrvaneDoc::*set)(int),
                               bool closesSmoothing) {
    // Any nonzero value counts as on, so the toggle always writes 0 or 1: 5 becomes 0 and 0
    // becomes 1.
    const int on = (m_doc.*get)() ? 0 : 1;
    (m_doc.*set)(on);
    // The weights the smoothing dialog edits only show while both average lines do.
    if (closesSmoothing && !on)
        m_dialogs.CloseSmoothing();
    m_doc.UpdateAllViews(hint::kRedraw);
}

void CDocumentCommands::OnAxisDataSmoothing() {
    // Views are redrawn after the dialog is shown, whatever it changed.
    m_dialogs.ShowSmoothing(m_doc);
    m_doc.UpdateAllViews(hint::kRedraw);
}

// Ignores a displayed type outside 0..5, a displayed index outside the axis list, or a k other
// than 1 or 2; otherwise it writes the weight into a copy of the displayed axis and stores that
// copy back at the displayed index.
void CDocumentCommands::SetSmoothingWeight(COrvaneDoc& doc, int k, int value) {
    const int type = doc.GetDisplayDataType();
    const int index = doc.GetDisplayAxisIndex();
    if (type < 0 || type >= kDataTypes || index < 0 || index >= doc.GetAxisCount() || (k != 1 && k != 2))
        return;
    CAxisData axis = doc.GetDisplayAxis();
    axis.SetSMWeightFactor(type, k, double(value));
    doc.SetAxisDataAt(index, axis, false);
    doc.UpdateAllViews(hint::kAxisTreeSelection);
}

// ---- runs ----

void CDocumentCommands::StoreDisplayAxis(const CAxisData& axis) {
    // The copy goes back where it came from, never over another axis of the same kind.
    m_doc.SetAxisDataAt(m_doc.GetDisplayAxisIndex(), axis, false);
}

// Flips whether the run feeds the error map for the displayed type, after counting the used runs:
// with runs 0 and 2 used, choosing run 2 clears it; with only run 2 used, choosing it leaves it
// set; choosing an unused run sets it.
void CDocumentCommands::OnChooseRun(int run) {
    const int type = m_doc.GetDisplayDataType();
    CAxisData axis = m_doc.GetDisplayAxis();
    const CRunStatus status = axis.GetRunStatus();
    int used = 0;
    for (int r = 0; r < CDataSelection::kRuns; ++r)
        used += status.IsUsedInEM(r, type);
    // The last used run stays used.
    axis.SetUsageInEM(run, type, status.IsUsedInEM(run, type) > 0 && used > 1 ? 0 : 1);
    StoreDisplayAxis(axis);
    m_doc.UpdateAllViews(hint::kDisplaySelection);
}

// OK and Yes both count as consent, so the same helper serves OK/Cancel and Yes/No boxes; any
// other answer declines.
bool CDocumentCommands::AskDelete(const std::string& text, unsigned style) const {
    const int answer = fw::Context().prompt->Ask(text, "", style, 0);
    return answer == fw::IDOK || answer == fw::IDYES;
}

void CDocumentCommands::AfterDelete() {
    m_doc.UpdateAllViews(hint::kDisplaySelection);
    // The wizard pages are told as well as the views, since the deleted data belongs to the same
    // document they work on.
    m_dialogs.NotifyWizardPages();
}

void CDocumentCommands::OnDeleteError(int run) {
    // The run index is shown one-based: run 0 appears as run 1.
    if (!AskDelete(fw::Format(kConfirmDeleteError, run + 1), fw::MB_OKCANCEL | fw::MB_ICONQUESTION))
        return;
    CAxisData axis = m_doc.GetDisplayAxis();
    // Only the displayed type's data of that run goes; its other types stay.
    axis.DeleteData(run, m_doc.GetDisplayDataType());
    StoreDisplayAxis(axis);
    AfterDelete();
}

void CDocumentCommands::OnDeleteRun(int run) {
    CAxisData axis = m_doc.GetDisplayAxis();
    if (!AskDelete(fw::Format(kConfirmDeleteRun, run + 1, axis.GetAxisName().c_str()),
                   fw::MB_OKCANCEL | fw::MB_ICONQUESTION))
        return;
    // The whole run goes, every data type in it.
    axis.DeleteRun(run);
    StoreDisplayAxis(axis);
    AfterDelete();
}

void CDocumentCommands::OnGraphDeleteAll() {
    // A Yes/No box with the exclamation icon, since every run of the displayed axis is lost.
    if (!AskDelete(kConfirmDeleteAll, fw::MB_YESNO | fw::MB_ICONEXCLAMATION))
        return;
    CAxisData axis = m_doc.GetDisplayAxis();
    // Each deletion moves the later runs down, so the first run is deleted until none is left.
    for (int r = 0; r < CDataSelection::kRuns; ++r) {
        // Always eight deletions, however many runs hold data, so no run is left afterwards.
        axis.DeleteRun(0);
        StoreDisplayAxis(axis);
    }
    AfterDelete();
}

// ---- error-map data selection ----

int CDocumentCommands::FirstAxisOf(const COrvaneDoc& doc, int cmmAxis) {
    for (int i = 0; i < doc.GetAxisCount(); ++i)
        if (doc.GetAxis(i).GetAOM() == enAxisOfMeasurement(cmmAxis))
            return i;
    return -1;
}

// Each entry is -1 when no axis measures that CMM axis or the run's data of that type is
// incomplete, else the run status's used value.
CDataSelection CDocumentCommands::ReadSelection(const COrvaneDoc& doc) {
    CDataSelection selection;
    for (int a = 0; a < CDataSelection::kAxes; ++a) {
        const int index = FirstAxisOf(doc, a);
        // The default status is never read: with index -1 every flag of the axis is set to
        // kNoData.
        const CRunStatus status = index >= 0 ? doc.GetAxis(index).GetRunStatus() : CRunStatus();
        for (int t = 0; t < CDataSelection::kTypes; ++t)
            for (int r = 0; r < CDataSelection::kRuns; ++r)
                selection.flags[a][t][r] = index >= 0 && status.GetStatus(r, t) == RUN_COMPLETE
                                               ? status.IsUsedInEM(r, t)
                                               : CDataSelection::kNoData;
    }
    return selection;
}

void CDocumentCommands::WriteSelection(COrvaneDoc& doc, const CDataSelection& selection) {
    for (int a = 0; a < CDataSelection::kAxes; ++a) {
        // The axis the dialog showed is the one that takes the answer.
        const int index = FirstAxisOf(doc, a);
        // A CMM axis no axis measures keeps no record to write into.
        if (index < 0)
            continue;
        CAxisData axis = doc.GetAxis(index);
        // Only "used" and "not used" go into the record: a run without data is not used.
        for (int t = 0; t < CDataSelection::kTypes; ++t)
            for (int r = 0; r < CDataSelection::kRuns; ++r)
                axis.SetUsageInEM(r, t, selection.flags[a][t][r] == 1 ? 1 : 0);
        doc.SetAxisDataAt(index, axis, false);
    }
    doc.UpdateAllViews(hint::kDisplaySelection);
}

void CDocumentCommands::OnAnalysisErrorMapData() {
    CDataSelection selection = ReadSelection(m_doc);
    const int slot = m_doc.GetDisplayAxisSlot();
    // A slot outside 0..2 opens the dialog on the first axis, index 0.
    const int shown = slot >= 0 && slot < CDataSelection::kAxes ? slot : 0;
    // The selection goes back into the axes only when the dialog is confirmed.
    if (m_dialogs.SelectData(selection, shown, fw::LoadString(ids::kStrSelectDataTitle)))
        WriteSelection(m_doc, selection);
}

// ---- record dialogs ----

void CDocumentCommands::OnFileProperties() {
    // The settings may be missing; then no calibrator list is offered or saved.
    CAppData* settings = fw::Context().appData;
    CCalInfo info = m_doc.GetCalInfo();
    CDocumentDialogs::Properties properties;
    properties.calibrator = info.GetCalPersonel();
    properties.serialNo = info.GetCmmSerialNo();
    properties.comments = info.GetComments();
    properties.device = info.GetCalDevice();
    // Only non-empty calibrator names from the settings are offered.
    if (settings)
        for (unsigned i = 0; i < settings->GetMaxPersonel(); ++i)
            if (!settings->GetCalPersonel(i).empty())
                properties.calibrators.push_back(settings->GetCalPersonel(i));
    if (m_dialogs.EditProperties(m_doc, properties)) {
        info = m_doc.GetCalInfo(); // the dialog's fixture button may have changed the document
        info.SetCmmSerialNo(properties.serialNo);
        info.SetCalPersonel(properties.calibrator);
        info.SetComments(properties.comments);
        m_doc.ModifyCalInfo(info);
        if (settings) {
            // The settings' list is rebuilt from the dialog's list, cut to GetMaxPersonel entries
            // and added from the last kept one back to the first: with a cap of 3 and names A, B,
            // C, D, the calls add C, then B, then A.
            settings->EmptyCalPersonelList();
            const size_t kept = std::min<size_t>(properties.calibrators.size(), settings->GetMaxPersonel());
            for (size_t i = kept; i-- > 0;)
                settings->AddCalPersonel(properties.calibrators[i]);
        }
    }
    // Called whether the dialog was confirmed or cancelled.
    m_doc.CreateFilePath();
}

// Choice 1 adds the imported correction to the current one with CFixCorrData's operator+; any
// other choice takes the imported values but keeps the current serial number.
CFixCorrData CDocumentCommands::MergeFixCorr(const CFixCorrData& current, const CFixCorrData& imported,
                                             int choice) {
    if (choice == 1)
        return current + imported;
    CFixCorrData result = imported;
    result.SetSerialNo(current.GetSerialNo());
    return result;
}

void CDocumentCommands::OnFileImportFCD() {
    if (!m_chooser)
        return;
    CFileChooser::Request request;
    request.filter = fw::LoadString(ids::kStrFixCorrFileFilter);
    request.defaultExt = "fcd";
    request.initialName = ProposedName(m_doc, ".fcd");
    request.title = fw::LoadString(ids::kStrBrowseFixCorrTitle);
    request.initialFolder = COrvaneDoc::DataRoot();
    request.okButtonText = fw::LoadString(ids::kStrImportButton);
    request.open = true;
    request.fileMustExist = true;
    std::string path;
    // A cancelled or empty choice ends the import before any file is read.
    if (!m_chooser->ChooseFile(request, path) || path.empty())
        return;
    CFixCorrData imported;
    if (!imported.Load(path))
        imported = CFixCorrData(); // the operator was told; the import goes on from zero
    const CFixCorrData current = m_doc.GetFixCorrData();
    int choice = 0;
    // Cancelling the import dialog leaves the document's correction as it was.
    if (!m_dialogs.ImportFixCorr(current, imported, choice))
        return;
    m_doc.SetFixCorrData(MergeFixCorr(current, imported, choice));
    m_doc.SetModifiedFlag(true);
}

void CDocumentCommands::OnFixtureCorrData() {
    // Only the skew and squareness values come back from the dialog; they go onto a fresh copy of
    // the document's data, so nothing else the dialog's copy holds is stored.
    CFixCorrData values = m_doc.GetFixCorrData();
    if (!m_dialogs.EditFixCorr(values))
        return;
    CFixCorrData fixCorr = m_doc.GetFixCorrData();
    fixCorr.SetSkew(values.GetSkewX(), values.GetSkewY(), values.GetSkewZ());
    fixCorr.SetSquare(values.GetSquareYX(), values.GetSquareYZ(), values.GetSquareXZ());
    m_doc.SetFixCorrData(fixCorr);
    m_doc.SetModifiedFlag(true);
}

void CDocumentCommands::OnAnalysisAdvEditStdCoef() {
    // The deflections are edited in a copy of the template, which replaces the document's template
    // only on confirmation.
    CCmmCalibrationTemplate calTemplate = m_doc.GetCalTemplate();
    CStdDeflection deflection = calTemplate.GetStdDeflection();
    if (!m_dialogs.EditStdDeflections(deflection))
        return;
    calTemplate.SetStdDeflection(deflection);
    m_doc.SetCalTemplate(calTemplate);
    m_doc.SetModifiedFlag(true);
}

void CDocumentCommands::OnAxisDataEdit() {
    const int type = m_doc.GetDisplayDataType();
    // A displayed type outside 0..5 opens no editor.
    if (type < 0 || type >= kDataTypes)
        return;
    CAxisData axis = m_doc.GetDisplayAxis();
    if (!m_dialogs.EditAxisData(axis, type))
        return;
    // Stored only when the editor is confirmed.
    StoreDisplayAxis(axis);
    m_doc.UpdateAllViews(hint::kDisplaySelection);
}

// ---- ZIR import and ASCII exports ----

void CDocumentCommands::OnFileImportAscii() {
    if (!m_chooser)
        return;
    CFileChooser::Request request;
    request.filter = fw::LoadString(ids::kStrAsciiFileFilter);
    request.defaultExt = "txt";
    request.title = fw::LoadString(ids::kStrBrowseAsciiTitle);
    request.okButtonText = fw::LoadString(ids::kStrImportButton);
    request.initialFolder = COrvaneDoc::DataRoot();
    request.open = true;
    request.fileMustExist = true;
    std::string path;
    // A cancelled or empty choice reads nothing; the import itself runs inside CTransAsciiOrvane.
    if (m_chooser->ChooseFile(request, path) && !path.empty())
        CTransAsciiOrvane::ImportIntoDocument(m_doc, path);
}

void CDocumentCommands::OnFileExportAscii() {
    if (!m_chooser)
        return;
    CFileChooser::Request request;
    request.filter = fw::LoadString(ids::kStrAsciiFileFilter);
    request.defaultExt = "txt";
    // Unlike the import, the export proposes a file name from the document's base name.
    request.initialName = ProposedName(m_doc, ".txt");
    request.title = fw::LoadString(ids::kStrBrowseAsciiTitle);
    request.okButtonText = fw::LoadString(ids::kStrExportButton);
    request.initialFolder = COrvaneDoc::DataRoot();
    std::string path;
    if (m_chooser->ChooseFile(request, path) && !path.empty())
        CTransAsciiOrvane::ExportDocument(m_doc, path);
}

void CDocumentCommands::OnFileExportToExcel() {
    // Needs no file chooser, so it runs even when none is set.
    CTransAsciiOrvane::ExportToSpreadsheet(m_doc);
}

// ---- the single-axis metrology test ----

void CDocumentCommands::OnToolsMetrologyTestsCmmAxisMeasurement() {
    fw::Prompt& prompt = *fw::Context().prompt;
    // The test takes the controller's serial number into the calibration information and stores
    // its runs beside the measured ones: a calibration's document, or one whose measured data
    // would get another calibration information (not the metrology tests' of this CMM), is
    // replaced only when the operator says so.
    const CCalInfo held = m_doc.GetCalInfo();
    // True when the document is not a metrology-test one, or is one for another CMM than the
    // controller reports; an empty held serial number counts as the same CMM.
    const bool otherTests =
        held.GetKind() != CCalInfo::kKindMetrologyTest ||
        (!held.GetCmmSerialNo().empty() && held.GetCmmSerialNo() != m_dialogs.ReadCmmSerialNo());
    // A calibration-wizard document is always replaced after asking; any other only when it would
    // mix other tests with data it already holds.
    if (held.GetKind() == CCalInfo::kKindCalibrationWizard || (otherTests && m_doc.HoldsMeasuredData())) {
        if (prompt.Ask(kCloseForMetrology, "", fw::MB_YESNO | fw::MB_ICONQUESTION, 0) != fw::IDYES)
            return;
        // The New command: save-if-modified first; a cancelled save ends the command.
        if (!m_doc.NewDocument())
            return;
    }
    CCalInfo info = m_doc.GetCalInfo();
    info.SetKind(1);
    m_doc.ModifyCalInfo(info);

    std::string serial = m_dialogs.ReadCmmSerialNo();
    // The controller's serial number is used when it can be read; otherwise the operator types
    // one, and a cancelled or empty answer ends the command.
    if (serial.empty() && (!prompt.Input(kAskSerialNo, serial) || serial.empty()))
        return;
    // From here on the document counts as modified, even when the CMM is not homed and the command
    // stops.
    m_doc.SetModifiedFlag(true);
    if (!m_dialogs.IsCmmHomed()) {
        fw::MessageBox(kNotHomed, fw::MB_ICONEXCLAMATION);
        return;
    }
    std::string base = m_doc.GetCalInfo().GetFileBaseName();
    // An existing base name is reused without asking; only an unnamed document asks for one, and
    // only then is the title reset to the untitled name.
    const bool named = !base.empty();
    if (!named && (!prompt.Input(kAskFileName, base) || base.empty()))
        return;
    info = m_doc.GetCalInfo();
    info.SetFileBaseName(base);
    info.SetKind(1);
    info.SetCmmSerialNo(serial);
    if (!named)
        m_doc.SetTitle(COrvaneDoc::kUntitledName);
    m_doc.ModifyCalInfo(info);

    CDocumentDialogs::AxisMeasSettings settings;
    // The measurement dialog opens only when its set-up is confirmed.
    if (m_dialogs.SetUpAxisMeasurement(settings))
        m_dialogs.ShowAxisMeasurement(m_doc, settings);
}

// ---- the calibration wizard ----

CommandState CDocumentCommands::OnUpdateCalibrationWizard() const {
    CommandState state;
    // Disabled while the single-axis test's dialog is open or the laser is not connected; checked
    // while the 6d wizard is open.
    state.enabled = m_dialogs.Has(CDocumentDialogs::kCalibrationWizard) &&
                    m_doc.GetAxisMeasDialog() == nullptr && m_dialogs.CmmLaserConnected();
    state.checked = m_doc.GetWizard6d() != nullptr;
    return state;
}

void CDocumentCommands::OnCalibrationWizard() {
    // A metrology-test document is replaced only after the operator agrees and any pending save
    // succeeds.
    if (m_doc.GetCalInfo().GetKind() == CCalInfo::kKindMetrologyTest) {
        if (fw::MessageBox(kCloseForMetrology, fw::MB_YESNO | fw::MB_ICONQUESTION) != fw::IDYES)
            return;
        if (!m_doc.NewDocument())
            return;
        // The new document starts out modified, so the wizard's work is offered for saving.
        m_doc.SetModifiedFlag(true);
    }
    CCalInfo info = m_doc.GetCalInfo();
    if (info.GetKind() != CCalInfo::kKindCalibrationWizard) {
        info.SetKind(CCalInfo::kKindCalibrationWizard);
        // The kind alone is no change the operator would be asked to save: neither the flag nor
        // the title's star may stay behind.
        const bool modified = m_doc.IsModified();
        const std::string title = m_doc.GetTitle();
        m_doc.ModifyCalInfo(info);
        if (!modified) {
            m_doc.SetModifiedFlag(false);
            m_doc.SetTitle(title);
        }
    }
    // The wizard starts whether or not the kind had to change.
    m_dialogs.StartCalibrationWizard(m_doc);
}
