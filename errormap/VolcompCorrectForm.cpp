/*
 * Builds the file-dialog requests for the two map fields, stores whatever path the chooser returns
 * and hands both paths to CVolcompCorrection::Apply on OK. Browse changes a field only when the
 * chooser returns true, so a cancel keeps the earlier path. OnOK never clears either path,
 * whatever Apply returns.
 */
#include "errormap/VolcompCorrectForm.h"

#include "app/AppData.h"
#include "errormap/VolcompCorrection.h"
#include "framework/core/AppContext.h"
#include "framework/core/Paths.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

CFileChooser::Request CVolcompCorrectForm::FileRequest(bool existing) {
    const CAppData* app = fw::Context().appData;
    CFileChooser::Request r;
    r.title = fw::LoadString(ids::kStrBrowseVolCompTitle);
    r.filter = "VolComp File (*.cmp) |*.cmp||";
    r.defaultExt = fw::LoadString(ids::kStrCmpExtension);
    // Without application data the dialogs open in the data folder instead of the default file
    // path.
    r.initialFolder = app ? app->GetDefFilePath() : fw::Paths::DataFolder();
    r.open = existing;
    // The new map is a file still to be made.
    r.fileMustExist = existing;
    return r;
}

bool CVolcompCorrectForm::Browse(bool existing, CFileChooser& chooser) {
    std::string path;
    if (!chooser.ChooseFile(FileRequest(existing), path))
        return false;
    (existing ? m_existingPath : m_newPath) = path;
    return true;
}

void CVolcompCorrectForm::SetPaths(const std::string& existingPath, const std::string& newPath) {
    m_existingPath = existingPath;
    m_newPath = newPath;
}

bool CVolcompCorrectForm::OnOK(const COrvaneDoc& doc) const {
    return IsOkEnabled() && CVolcompCorrection::Apply(doc, m_existingPath, m_newPath) == 1;
}
