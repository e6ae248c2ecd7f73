/*
 * Shows the program's file dialog for importing or exporting a record file, and finds the folder
 * where the laser files start.
 */
#include "docdialogs/RecordFileChooser.h"

#include "app/AppData.h"
#include "framework/core/AppContext.h"
#include "framework/core/Paths.h"
#include "framework/qt/QtText.h"
#include "widgets/FileDialogEx.h"

bool ChooseRecordFile(QWidget* parent, const RecordFileKind& kind, bool import, std::string& path) {
    using fw::qt::ToQString;
    const unsigned flags = import ? CFileDialogEx::kFileMustExist | CFileDialogEx::kPathMustExist
                                  : CFileDialogEx::kPathMustExist; // the export asks itself before replacing
    CFileDialogEx dialog(import, ToQString(kind.extension), ToQString(std::string("*.") + kind.extension),
                         flags, ToQString(kind.filter), parent);
    dialog.setWindowTitle(ToQString(kind.title));
    dialog.SetWindowTextButtonOK(import ? "Import" : "Export");
    if (!kind.folder.empty())
        dialog.setDirectory(fw::qt::ToQPath(kind.folder));
    // If the dialog is cancelled or returns no selection, path is left untouched and the answer is
    // false; otherwise the first selected file is taken.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = fw::qt::FromQPath(dialog.selectedFiles().first());
    return true;
}

std::string LaserFilesFolder() {
    const CAppData* appData = fw::Context().appData;
    // Without app data, or when the app data names no folder, the laser configuration folder from
    // Paths is used instead.
    std::string folder = appData ? appData->GetDefLaserFilesPath() : std::string();
    return folder.empty() ? fw::Paths::LaserConfigFolder() : folder;
}
