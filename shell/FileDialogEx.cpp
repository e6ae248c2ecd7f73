/*
 * A non-native Qt file dialog set up from open/save flags, the program's filter text and a
 * suggested name, and sized so the detail list shows whole. The constructor does all the setup;
 * SetWindowTextButtonOK can later rename the accept button.
 */
#include "shell/FileDialogEx.h"

#include "shell/FileFilter.h"

#include "framework/qt/QtText.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

CFileDialogEx::CFileDialogEx(bool open, const QString& defaultExtension, const QString& fileName,
                             unsigned flags, const QString& filter, QWidget* parent)
    : QFileDialog(parent) {
    // Non-native, so the dialog's own child widgets exist and the detail list below can be found
    // and widened.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Multi-select wins over must-exist when both flags are set; a save dialog instead asks before
    // overwriting only with kOverwritePrompt.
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
    // The details (name, size, type, date) in full beside the places list, without widening first.
    setViewMode(QFileDialog::Detail);
    const QFontMetrics metrics(font());
    // Never shrinks the dialog: at least 110 average characters wide and 28 lines high.
    resize(std::max(width(), 110 * metrics.averageCharWidth()), std::max(height(), 28 * metrics.height()));
    if (auto* list = findChild<QTreeView*>("treeView"))
        for (int c = 0; c < list->header()->count(); ++c)
            list->header()->resizeSection(
                c, std::max(list->header()->sectionSize(c), list->header()->sectionSizeHint(c)));
}

void CFileDialogEx::SetWindowTextButtonOK(const QString& text) {
    if (!text.isEmpty())
        setLabelText(QFileDialog::Accept, text);
}
