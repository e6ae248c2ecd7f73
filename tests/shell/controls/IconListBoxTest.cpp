/*
 * Checks CIconListBox rows. Each row is 36 pixels high, and a row from AddIcon has its icon and no
 * text. A row from AddString has no icon until a standard icon is set; a null standard icon is
 * ignored.
 */
#include "widgets/IconListBox.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace {
QIcon Square(Qt::GlobalColor colour) {
    QPixmap p(32, 32);
    p.fill(colour);
    return QIcon(p);
}
} // namespace

TEST(CIconListBox, RowsOf36PixelsWithTheirIcons) {
    CIconListBox list;
    list.AddIcon(Square(Qt::red));
    list.AddString("plain");
    EXPECT_EQ(list.sizeHintForRow(0), 36);
    EXPECT_EQ(list.sizeHintForRow(1), 36);
    EXPECT_FALSE(list.RowIcon(0).isNull());
    EXPECT_TRUE(list.RowIcon(1).isNull());
    EXPECT_TRUE(list.item(0)->text().isEmpty());

    // A failed icon is ignored; a standard icon then serves every row.
    list.SetStandardIcon(QIcon());
    EXPECT_TRUE(list.StandardIcon().isNull());
    list.SetStandardIcon(Square(Qt::blue));
    EXPECT_FALSE(list.RowIcon(1).isNull());
    // AddString returns the index of the new row, here 2.
    EXPECT_EQ(list.AddString("third"), 2);
}
