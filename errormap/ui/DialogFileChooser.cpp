/*
 * Shows a CFileDialogEx built from a request and returns the first file selected. ChooseSaveFile
 * fills a request with only the filter, extension and proposed name and leaves the rest at the
 * request's defaults.
 */
#include "errormap/ui/DialogFileChooser.h"

#include "widgets/FileDialogEx.h"
#include "widgets/FileFilter.h"

#include "framework/qt/QtText.h"

#include <QStringList>

bool CDialogFileChooser::ChooseSaveFile(const std::string& proposedPath, const std::string& filter,
                                        const std::string& defaultExt, std::string& chosenPath) {
    Request r;
    r.filter = filter;
    r.defaultExt = defaultExt;
    r.initialName = proposedPath;
    return ChooseFile(r, chosenPath);
}

bool CDialogFileChooser::ChooseFile(const Request& request, std::string& chosenPath) {
    // The folder must always exist, the file only when the request asks for it, and a save dialog
    // asks before overwriting.
    unsigned flags = CFileDialogEx::kPathMustExist;
    flags |= request.fileMustExist ? unsigned(CFileDialogEx::kFileMustExist) : 0u;
    flags |= request.open ? 0u : unsigned(CFileDialogEx::kOverwritePrompt);
    // A leading dot is stripped, so ".cmp" and "cmp" give the same default extension.
    QString extension = fw::qt::ToQString(request.defaultExt);
    if (extension.startsWith('.'))
        extension.remove(0, 1);
    CFileDialogEx dialog(request.open, extension, fw::qt::ToQPath(request.initialName), flags,
                         fw::qt::ToQString(request.filter), m_parent);
    if (!request.title.empty())
        dialog.setWindowTitle(fw::qt::ToQString(request.title));
    dialog.SetWindowTextButtonOK(fw::qt::ToQString(request.okButtonText));
    if (!request.initialFolder.empty())
        dialog.setDirectory(fw::qt::ToQPath(request.initialFolder));
    const QStringList filters = dialog.nameFilters();
    // filterIndex counts from 1; 0 or a number past the dialog's filters keeps the dialog's own
    // choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    // Cancel and an accepted dialog without a file both return false and leave chosenPath as it
    // was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    chosenPath = fw::qt::FromQPath(dialog.selectedFiles().first());
    return true;
}
