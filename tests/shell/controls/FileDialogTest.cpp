#include "widgets/FileDialogEx.h"
#include "widgets/FileFilter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

TEST(FileFilter, PairsBecomeDialogFilters) {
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
    CFileDialogEx dialog(true, "ovd", {}, CFileDialogEx::kFileMustExist, "Documents (*.ovd)|*.ovd||");
    dialog.SetWindowTextButtonOK("Import");
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Documents (*.ovd)"});

    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList accept, reject;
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
    auto* list = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(list, nullptr);
    QHeaderView* header = list->header();
    int columns = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        columns += header->sectionSize(c);
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << "column " << c << " is cut";
    }
    EXPECT_LE(columns, list->viewport()->width());
    EXPECT_GE(header->sectionSize(header->count() - 1), CFileDialogEx::DateColumnWidth(dialog.fontMetrics()))
        << "the date and time whole";
}
