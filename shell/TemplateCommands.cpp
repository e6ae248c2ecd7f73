/*
 * Turns the template and fixture commands into dialogs. OnUpdateCommand enables them while
 * application data exists, and the compare command also needs a connected CMM; OnCommand
 * dispatches by id. The edit commands pick a file with ChooseFile, load it and open an editor.
 * RunEditor gives the editor the calibrator names from the settings and writes the edited list
 * back. The fixture commands move six values between CFixCorrData and the dialog through
 * DialogValues and TakeValues, whose index orders differ.
 */
#include "shell/TemplateCommands.h"

#include "app/AppData.h"
#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "docdialogs/DlgCmmCalibrationTemplate.h"
#include "docdialogs/DlgCompareTemplate.h"
#include "docdialogs/DlgFixCorrData.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/FixCorrData.h"
#include "document/RecordFile.h"
#include "document/TemplateConverter.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/ArchiveException.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"
#include "shell/FixtureFiles.h"

#include <QFileDialog>

#include <filesystem>

namespace {

constexpr const char* kTemplateFilter = "CMM Calibration Templates (*.cct)";
constexpr const char* kTemplateTitle = "Browse for calibration template file...";
constexpr const char* kFixtureFilter = "Fixture Correction Data Files (*.fcd)";
constexpr const char* kFixtureTitle = "Browse for fixture correction file...";
// The editor offers the four most recent calibrators.
constexpr unsigned kCalibrators = 4;

// Null when there is no equipment manager, no CMM controller, or the CMM is not connected.
CCMMCtrl* ConnectedCmm() {
    CEquipmentMgr* mgr = fw::Context().equipment;
    CCMMCtrl* cmm = mgr ? mgr->GetCMMCtrl() : nullptr;
    return cmm && cmm->IsConnected() != 0 ? cmm : nullptr;
}

// Dereferenced without a check; it is reached only through OnCommand, which returns early when
// appData is null.
CAppData& App() {
    return *fw::Context().appData;
}

// A case-sensitive suffix test: "a.CCT" does not match, so the editor opens that file with an
// empty template.
bool EndsWith(const std::string& text, const char* end) {
    const std::string tail(end);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// Returns true for the ids handled here; false leaves the command to other targets.
bool CTemplateCommands::OnUpdateCommand(fw::qt::CommandUi& ui) {
    switch (ui.Id()) {
    case cmd::kTemplateCreate:
    case cmd::kTemplateEdit:
    case cmd::kTemplateConvertV1:
    case cmd::kFixtureFileCreate:
    case cmd::kFixtureFileEdit:
        ui.Enable(fw::Context().appData != nullptr);
        return true;
    case cmd::kTemplateCompare:
        ui.Enable(fw::Context().appData != nullptr && ConnectedCmm() != nullptr);
        return true;
    default:
        return false;
    }
}

bool CTemplateCommands::OnCommand(unsigned id) {
    // Without application data, every id is reported as unhandled, including this target's own.
    if (!fw::Context().appData)
        return false;
    switch (id) {
    case cmd::kTemplateCreate:
        OnCreate();
        return true;
    case cmd::kTemplateEdit:
        OnEdit();
        return true;
    case cmd::kTemplateCompare:
        OnCompare();
        return true;
    case cmd::kTemplateConvertV1:
        OnConvertFromV1();
        return true;
    case cmd::kFixtureFileCreate:
        OnFixtureCreate();
        return true;
    case cmd::kFixtureFileEdit:
        OnFixtureEdit();
        return true;
    default:
        return false;
    }
}

std::string CTemplateCommands::ChooseFile(const char* name, const std::string& title,
                                          const std::string& folder, const std::string& filter,
                                          const std::string& suffix) {
    QFileDialog dialog(m_owner, fw::qt::ToQString(title), fw::qt::ToQPath(folder), fw::qt::ToQString(filter));
    dialog.setObjectName(name);
    // Only one existing file can be chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(fw::qt::ToQString(suffix));
    dialog.setLabelText(QFileDialog::Accept, "Edit");
    // An accepted dialog with nothing selected counts as Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return fw::qt::FromQPath(dialog.selectedFiles().front());
}

void CTemplateCommands::RunEditor(const CCmmCalibrationTemplate& calTemplate, const std::string& folder) {
    CAppData& app = App();
    std::vector<std::string> calibrators;
    // Slots 0 to 3 are read and empty names are skipped, so the list can hold fewer than four
    // names.
    for (unsigned i = 0; i < kCalibrators; ++i)
        if (std::string name = app.GetCalPersonel(i); !name.empty())
            calibrators.push_back(name);
    CDlgCmmCalibrationTemplate editor(m_owner);
    editor.SetTemplateFolder(folder);
    editor.SetCreatorList(calibrators);
    editor.SetTemplate(calTemplate);
    if (editor.exec() != QDialog::Accepted)
        return;
    // The settings keep the editor's order, most recent first; each entry added goes to the front.
    const std::vector<std::string>& edited = editor.GetCreatorList();
    app.EmptyCalPersonelList();
    // Example: an edited list A, B, C is added as C, B, A, which leaves A at the front again.
    for (auto it = edited.rbegin(); it != edited.rend(); ++it)
        app.AddCalPersonel(*it);
}

void CTemplateCommands::OnCreate() {
    RunEditor(CCmmCalibrationTemplate(), App().GetDefTemplatePath());
}

void CTemplateCommands::OnEdit() {
    const std::string path =
        ChooseFile("editTemplateDialog", kTemplateTitle, App().GetDefTemplatePath(), kTemplateFilter, "cct");
    if (path.empty())
        return;
    CCmmCalibrationTemplate calTemplate;
    // A file with another suffix is not read; the editor opens with an empty template but still
    // uses that file's folder.
    if (EndsWith(path, ".cct")) {
        std::shared_ptr<CCmmCalibrationTemplate> read;
        try {
            // On false, the message is shown and the editor still opens empty; a true result with
            // a null template also leaves the template empty.
            if (!doc::ReadRecordFile(path, read))
                fw::MessageBox("Problem opening the file!", fw::MB_ICONINFORMATION);
            else if (read)
                calTemplate = *read;
        } catch (const fw::ArchiveException& error) {
            // A damaged file opens the editor empty, as an unreadable one does.
            CCmmCalibrationTemplate::ReportReadError(error);
        }
    }
    // The editor gets the chosen file's folder rather than the default template folder.
    RunEditor(calTemplate, std::filesystem::path(path).parent_path().string());
}

void CTemplateCommands::OnCompare() {
    CCMMCtrl* cmm = ConnectedCmm();
    if (!cmm)
        return;
    tagCMMLIMITS limits;
    tagCMMAXES maxVel, maxAccel;
    // Zeroed first, so an enum value is defined even if GetTempComp sets nothing.
    enTempCompType tempComp{};
    // The software limits, not the machine's own.
    cmm->GetLimits(limits, LIMITS_SOFTWARE);
    cmm->GetMaxVel(maxVel.x, maxVel.y, maxVel.z, maxVel.w, maxVel.a5, maxVel.a6);
    cmm->GetMaxAccel(maxAccel.x, maxAccel.y, maxAccel.z, maxAccel.w, maxAccel.a5, maxAccel.a6);
    cmm->GetTempComp(tempComp);
    CDlgCompareTemplate dialog(m_owner);
    dialog.SetTemplateFolder(App().GetDefTemplatePath());
    // The temperature-compensation enum is passed as a plain int.
    dialog.SetCmm(limits, maxVel, maxAccel, int(tempComp));
    dialog.exec();
}

void CTemplateCommands::OnConvertFromV1() {
    QFileDialog dialog(m_owner, kTemplateTitle, fw::qt::ToQPath(App().GetDefTemplatePath()), kTemplateFilter);
    dialog.setObjectName("convertV1Dialog");
    // Several files can be converted at once; they are passed to the converter together as one
    // list.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix("cct");
    dialog.setLabelText(QFileDialog::Accept, "Convert");
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<std::string> paths;
    for (const QString& file : dialog.selectedFiles())
        paths.push_back(fw::qt::FromQPath(file));
    CTemplateConverter::Convert(paths);
}

namespace {

// The dialog's order: skew X, Y, Z, squareness YX, XZ, YZ.
std::array<double, CDlgFixCorrData::kValues> DialogValues(const CFixCorrData& data) {
    return {data.GetSkewX(),    data.GetSkewY(),    data.GetSkewZ(),
            data.GetSquareYX(), data.GetSquareXZ(), data.GetSquareYZ()};
}

void TakeValues(const CDlgFixCorrData& dialog, CFixCorrData& data) {
    const auto& v = dialog.GetValues();
    data.SetSkew(v[0], v[1], v[2]);
    // The squareness setter receives YX, YZ, XZ (dialog indices 3, 5, 4), which is not the
    // dialog's order of YX, XZ, YZ.
    data.SetSquare(v[3], v[5], v[4]);
    data.SetSerialNo(dialog.GetSerialNo());
}

} // namespace

void CTemplateCommands::OnFixtureCreate() {
    // Can be empty; see the loop's exit below.
    const std::string folder = App().GetDefLaserFilesPath();
    CDlgFixCorrData dialog(m_owner);
    CFixCorrData data;
    // A serial that cannot name a file, or a file that cannot be written, brings the dialog back with
    // what was typed.
    for (;;) {
        // Cancel ends the command; values typed so far are dropped.
        if (dialog.exec() != QDialog::Accepted)
            return;
        TakeValues(dialog, data);
        // An empty path means the serial cannot name a file. The error is formatted with that
        // serial, and the same dialog object reopens with the operator's input still in it.
        if (CFixtureFiles::PathFor(folder, data.GetSerialNo()).empty()) {
            fw::MessageBox(fw::Format(CFixtureFiles::kBadSerial, data.GetSerialNo().c_str()),
                           fw::MB_ICONSTOP);
            continue;
        }
        // A non-empty result from Create ends the loop, and so does an empty folder; any other
        // outcome reopens the dialog.
        if (!CFixtureFiles::Create(data, folder).empty() || folder.empty())
            return;
    }
}

void CTemplateCommands::OnFixtureEdit() {
    const std::string path =
        ChooseFile("editFixtureDialog", kFixtureTitle, App().GetDefLaserFilesPath(), kFixtureFilter, "fcd");
    if (path.empty())
        return;
    CFixCorrData data;
    // If the file does not load, the command ends without opening the dialog.
    if (!data.Load(path))
        return;
    CDlgFixCorrData dialog(m_owner);
    dialog.SetValues(DialogValues(data));
    dialog.SetSerialNo(data.GetSerialNo());
    if (dialog.exec() != QDialog::Accepted)
        return;
    TakeValues(dialog, data);
    // The same path is written again; the values change only after OK.
    data.WriteFile(path);
}
