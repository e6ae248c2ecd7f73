#include "widgets/FileDialogEx.h"

#include "widgets/FileFilter.h"

#include "framework/qt/QtText.h"

CFileDialogEx::CFileDialogEx(bool open, const QString& defaultExtension, const QString& fileName,
                             unsigned flags, const QString& filter, QWidget* parent)
    : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (open)
        setFileMode((flags & kAllowMultiSelect) ? QFileDialog::ExistingFiles
                    : (flags & kFileMustExist)  ? QFileDialog::ExistingFile
                                                : QFileDialog::AnyFile);
    else
        setOption(QFileDialog::DontConfirmOverwrite, !(flags & kOverwritePrompt));
    if (!defaultExtension.isEmpty())
        setDefaultSuffix(defaultExtension);
    if (!filter.isEmpty())
        setNameFilter(fw::qt::ToQString(FileFilter::ToDialogFilter(fw::qt::FromQString(filter))));
    if (!fileName.isEmpty())
        selectFile(fileName);
}

void CFileDialogEx::SetWindowTextButtonOK(const QString& text) {
    if (!text.isEmpty())
        setLabelText(QFileDialog::Accept, text);
}
