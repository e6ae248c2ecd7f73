/*
 * Tests how the program's '|'-separated filter strings become Qt name filters, and the
 * CFileDialogEx built on them. That dialog is a Qt-drawn QFileDialog whose accept button takes the
 * caller's text, whose file list shows every column whole and whose places sidebar fits its widest
 * entry. The layout tests show the dialog and process events first, so the header and sidebar have
 * their final sizes before anything is measured.
 */
#include "widgets/FileDialogEx.h"
#include "widgets/FileFilter.h"

#include "tests/common/TestHome.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(FileFilter, PairsBecomeDialogFilters) {
    // Each result shows a description with its patterns in parentheses. '*.*' becomes '*', ';'
    // between patterns becomes a space, the spaces around '|' are trimmed, ';;' joins the filters,
    // and an empty string stays empty.
    const struct {
        const char* program;
        const char* dialog;
    } cases[] = {
        {"Orvane Documents (*.ovd)|*.ovd|All Files (*.*)|*.*||", "Orvane Documents (*.ovd);;All Files (*)"},
        {"Data|*.dat;*.txt||", "Data (*.dat *.txt)"},
        {"Fixture Correction Data Files (*.fcd) | *.fcd||", "Fixture Correction Data Files (*.fcd)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileFilter::ToDialogFilter(c.program), c.dialog) << c.program;
}

TEST(CFileDialogEx, OwnDialogWithTheButtonTexts) {
    // kFileMustExist appears as the ExistingFile mode. The dialog is Qt's widget dialog, not the
    // native one, so its buttons and views exist as child widgets the test can find.
    CFileDialogEx dialog(true, "ovd", {}, CFileDialogEx::kFileMustExist, "Documents (*.ovd)|*.ovd||");
    dialog.SetWindowTextButtonOK("Import");
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Documents (*.ovd)"});

    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList accept, reject;
    // Buttons are sorted by role: the one accept button must carry the SetWindowTextButtonOK text,
    // and the one reject button keeps a non-empty text of its own.
    for (QAbstractButton* b : buttons->buttons()) {
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
            accept << b->text();
        if (buttons->buttonRole(b) == QDialogButtonBox::RejectRole)
            reject << b->text();
    }
    EXPECT_EQ(accept, QStringList{"Import"});
    ASSERT_EQ(reject.size(), 1);
    EXPECT_FALSE(reject[0].isEmpty());

    // Opened as it comes, every column of the file list is in view.
    dialog.show();
    QApplication::processEvents();
    // "treeView" is the object name of the detail list inside Qt's widget file dialog.
    auto* list = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(list, nullptr);
    QHeaderView* header = list->header();
    int columns = 0;
    // Hidden sections are skipped; each visible column must be at least its size hint, and all of
    // them together must fit the viewport.
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        columns += header->sectionSize(c);
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << "column " << c << " is cut";
    }
    EXPECT_LE(columns, list->viewport()->width());
    // The last section is the date column, measured against DateColumnWidth with the dialog's own
    // font metrics.
    EXPECT_GE(header->sectionSize(header->count() - 1), CFileDialogEx::DateColumnWidth(dialog.fontMetrics()))
        << "the date and time whole";
}

TEST(CFileDialogEx, ThePlacesListShowsEveryEntryWhole) {
    // A home folder with a long name, whose entry is the widest of the list.
    const std::string home = std::getenv("HOME");
    // HOME points at the long-named folder only while the dialog is built and is set back before
    // showing, so the long entry must come from construction time and the change can't reach other
    // tests.
    const std::string longHome = testing_support::MakeTempFolder("the-home-folder-of-a-calibration-engineer");
    setenv("HOME", longHome.c_str(), 1);
    CFileDialogEx dialog(true, "ovd", {}, CFileDialogEx::kFileMustExist, "Documents (*.ovd)|*.ovd||");
    setenv("HOME", home.c_str(), 1);
    dialog.show();
    QApplication::processEvents();

    auto* places = dialog.findChild<QListView*>("sidebar");
    ASSERT_NE(places, nullptr);
    ASSERT_GE(places->model()->rowCount(), 2);
    for (int r = 0; r < places->model()->rowCount(); ++r) {
        const QModelIndex entry = places->model()->index(r, 0);
        EXPECT_LE(places->sizeHintForIndex(entry).width(), places->viewport()->width())
            << entry.data().toString().toStdString() << " is cut";
    }
    // A scroll range of zero confirms that no entry pushes the sidebar into horizontal scrolling.
    EXPECT_EQ(places->horizontalScrollBar()->maximum(), 0);
}
