/*
 * Sets up Qt's own, non-native file dialog from the open or save mode, the flag bits, a default
 * suffix, a filter in the program's "|" form (turned into Qt's form by FileFilter) and an initial
 * file name. It then sizes the window, the detail columns and the places list so that no text is
 * cut. DateColumnWidth gives the width of the last column, and SetWindowTextButtonOK can relabel
 * the accept button afterwards.
 */
#include "widgets/FileDialogEx.h"

#include "widgets/FileFilter.h"

#include "framework/qt/QtText.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

CFileDialogEx::CFileDialogEx(bool open, const QString& defaultExtension, const QString& fileName,
                             unsigned flags, const QString& filter, QWidget* parent)
    : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // In open mode, multi-select wins over must-exist, and with neither flag any name is accepted.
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
    // The window is at least 130 average characters wide and 28 lines high, and keeps Qt's size
    // when that is larger.
    resize(std::max(width(), 130 * metrics.averageCharWidth()), std::max(height(), 28 * metrics.height()));
    if (auto* list = findChild<QTreeView*>("treeView")) {
        QHeaderView* header = list->header();
        // Each column grows to its size hint but never shrinks.
        for (int c = 0; c < header->count(); ++c)
            header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
        // The last column shows a date and time in full.
        const int last = header->count() - 1;
        header->resizeSection(last, std::max(header->sectionSize(last), DateColumnWidth(metrics)));
    }
    // The places list as wide as its longest entry (the home folder's name), so none is cut.
    auto* places = findChild<QListView*>("sidebar");
    auto* splitter = findChild<QSplitter*>("splitter");
    // This is done only when Qt's sidebar and splitter are found by their object names and the
    // splitter has exactly two panes.
    if (places && splitter && splitter->count() == 2) {
        const int need = places->sizeHintForColumn(0) + 2 * places->frameWidth();
        // The list takes at most half the window. With a width of 1300 and a need of 200 the panes
        // become 200 and 1100; otherwise Qt's split stays.
        if (need < width() / 2)
            splitter->setSizes({need, width() - need});
    }
}

int CFileDialogEx::DateColumnWidth(const QFontMetrics& metrics) {
    // The sample has two digits in each field. It is formatted in the current locale's short form,
    // and three average characters are added as slack.
    const QString sample =
        QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(18, 58, 58)), QLocale::ShortFormat);
    return metrics.horizontalAdvance(sample) + 3 * metrics.averageCharWidth();
}

void CFileDialogEx::SetWindowTextButtonOK(const QString& text) {
    if (!text.isEmpty())
        setLabelText(QFileDialog::Accept, text);
}
