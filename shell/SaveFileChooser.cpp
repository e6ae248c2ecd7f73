/*
 * Shows a Save As dialog for the proposed path and puts the chosen file in chosenPath. It returns
 * false on cancel and leaves chosenPath as it was.
 */
#include "shell/SaveFileChooser.h"

#include "framework/qt/QtText.h"
#include "shell/FileFilter.h"

#include <QFileDialog>

bool CSaveFileChooser::ChooseSaveFile(const std::string& proposedPath, const std::string& filter,
                                      const std::string& defaultExt, std::string& chosenPath) {
    // The document names its type plainly ("Orvane Files (*.ovd)"), other callers in pairs.
    const std::string shown =
        filter.find('|') == std::string::npos ? filter : FileFilter::ToDialogFilter(filter);
    QFileDialog dialog(m_parent, "Save As", fw::qt::ToQString(proposedPath), fw::qt::ToQString(shown));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QString ext = fw::qt::ToQString(defaultExt);
    // The suffix is set without a leading dot, so ".ovd" becomes "ovd"; the dialog appends it to a
    // name typed without an extension.
    if (ext.startsWith('.'))
        ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    chosenPath = fw::qt::FromQString(dialog.selectedFiles().front());
    return true;
}
