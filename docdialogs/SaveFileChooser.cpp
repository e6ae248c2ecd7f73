/*
 * Implements the document's file-choosing interface with the program's file dialog, parented on
 * m_parent. ChooseSaveFile turns a plain filter into label-and-pattern pairs and starts in the
 * proposed file's folder. ChooseFile takes its title, button text, folder and filter choice from
 * the Request. Both run the dialog through Run, which answers false on cancel.
 */
#include "docdialogs/SaveFileChooser.h"

#include "framework/qt/BusyCursor.h"
#include "framework/qt/QtText.h"
#include "widgets/FileDialogEx.h"
#include "widgets/FileFilter.h"

#include <QFileInfo>

using fw::qt::FromQString;
using fw::qt::ToQString;

namespace {

bool Run(CFileDialogEx& dialog, std::string& chosenPath) {
    // The pause lasts exactly as long as exec runs and ends when this object leaves scope.
    const fw::qt::BusyCursor::Pause arrow;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    chosenPath = fw::qt::FromQPath(dialog.selectedFiles().front());
    return true;
}

} // namespace

bool CSaveFileChooser::ChooseSaveFile(const std::string& proposedPath, const std::string& filter,
                                      const std::string& defaultExt, std::string& chosenPath) {
    // The document names its type plainly ("Orvane Files (*.ovd)"), other callers in pairs.
    std::string pairs = filter;
    if (filter.find('|') == std::string::npos) {
        // The last parentheses give the patterns: "Data Files (*.dat)" becomes "Data Files
        // (*.dat)|*.dat||". Without a parenthesised part, the pattern is "*".
        const size_t open = filter.rfind('('), close = filter.rfind(')');
        const std::string patterns =
            open != std::string::npos && close > open ? filter.substr(open + 1, close - open - 1) : "*";
        pairs = filter + "|" + patterns + "||";
    }
    const QFileInfo proposed(fw::qt::ToQPath(proposedPath));
    CFileDialogEx dialog(false, ToQString(defaultExt), proposed.fileName(), CFileDialogEx::kOverwritePrompt,
                         ToQString(pairs), m_parent);
    dialog.setWindowTitle("Save As");
    if (!proposedPath.empty())
        dialog.setDirectory(proposed.absolutePath());
    return Run(dialog, chosenPath);
}

bool CSaveFileChooser::ChooseFile(const Request& request, std::string& chosenPath) {
    // The commands' writers ask before replacing a file, so the dialog asks nothing of its own.
    const unsigned flags = CFileDialogEx::kPathMustExist |
                           (request.fileMustExist ? unsigned(CFileDialogEx::kFileMustExist) : 0u);
    CFileDialogEx dialog(true, ToQString(request.defaultExt), fw::qt::ToQPath(request.initialName), flags,
                         ToQString(request.filter), m_parent);
    dialog.setWindowTitle(ToQString(request.title));
    dialog.SetWindowTextButtonOK(ToQString(request.okButtonText));
    if (!request.initialFolder.empty())
        dialog.setDirectory(fw::qt::ToQPath(request.initialFolder));
    const QStringList filters = dialog.nameFilters();
    // filterIndex counts from 1. Zero, or a number past the last filter, leaves the dialog's own
    // choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    return Run(dialog, chosenPath);
}
