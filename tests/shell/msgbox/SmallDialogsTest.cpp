/*
 * Checks the smaller dialogs and helpers: the pixel arithmetic of the message box layout, the
 * system names shown in the about box, the size and spacing of the input dialog, and that each
 * message-box screen entry can be built and shown under a name no other entry uses.
 */
#include "screens/MessageBoxScreens.h"
#include "widgets/AboutDlg.h"
#include "widgets/DialogUnits.h"
#include "widgets/DlgInput.h"
#include "widgets/MessageBoxLayout.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <pwd.h>
#include <set>
#include <unistd.h>

TEST(MessageBoxLayout, ButtonRowIsCentredOrEndsAtTheRightMargin) {
    // 1000 units = 1500 x 2000 pixels: one unit is 1.5 x 2 pixels.
    CMessageBoxLayout layout({1500, 2000});
    // With 1.5 px per unit across, 4 units a side is 6 px. The widest text, 70, therefore gives a
    // button 82 px wide.
    const CMessageBoxLayout::Size button = layout.ButtonSize({{20, 10}, {70, 12}});
    EXPECT_EQ(button.w, 70 + 2 * 6);             // the widest text, 4 units either side
    // With 2 px per unit down, 14 units are 28 px and 1 unit is 2 px, so the button is 32 px high.
    EXPECT_EQ(button.h, 28 + 2 * 2);             // at least 14 units high, 1 unit above and below
    EXPECT_EQ(layout.ButtonSize({}).w, 60 + 12); // never narrower than 40 units
    for (bool right : {false, true}) {
        // Arrange runs twice on the same layout object. The row still holds 2 buttons, so each
        // call replaces the buttons and does not append to them.
        layout.Arrange({32, 32}, {400, 40}, {}, button, 2, right);
        const auto& b = layout.buttons;
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(b[1].left - b[0].right, 6); // 4 units apart
        // The message starts after a 12 px gap, the 32 px first size and another 12 px gap.
        EXPECT_EQ(layout.message.left, 12 + 32 + 12);
        EXPECT_GE(b[0].top, layout.message.bottom + 16);
        EXPECT_EQ(layout.client.h, b[0].bottom + 16);
        if (right)
            EXPECT_EQ(layout.client.w - b[1].right, 12);
        else
            EXPECT_EQ(b[0].left, layout.client.w - b[1].right);
    }
    // A row wider than the text widens the box.
    layout.Arrange({}, {50, 16}, {}, button, 4, false);
    // Four 82 px buttons, three 6 px gaps and two 12 px margins: 328 + 18 + 24 = 370 px.
    EXPECT_EQ(layout.client.w, 4 * button.w + 3 * 6 + 2 * 12);
}

TEST(AboutDlg, ShowsTheVersionAndTheSystemsComputerAndUserNames) {
    CAboutDlg about;
    const auto text = [&](const char* id) { return about.findChild<QLabel*>(id)->text().toStdString(); };
    char host[256] = {};
    // Passing one byte less than the buffer keeps its zeroed last byte as a terminator, even when
    // the name fills the buffer.
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(text("1271"), host);
    EXPECT_EQ(text("1270"), getpwuid(geteuid())->pw_name);
    EXPECT_EQ(text("1289"), "1.0.0.1 for Linux");
    EXPECT_EQ(text("1290"), "Orvane");
}

TEST(CDlgInput, OpensAsWideAsItsTemplateWithTheButtonsRightBelowTheField) {
    CDlgInput dialog;
    dialog.m_strPrompt = "Please enter the TCP/IP address of the controller:";
    dialog.show();
    // Lets the layout apply its geometry before the positions are read.
    QApplication::processEvents();
    const QRect prompt = dialog.findChild<QLabel*>("1361")->geometry();
    const QRect edit = dialog.Edit()->geometry();
    const QRect buttons = dialog.findChild<QDialogButtonBox*>()->geometry();
    const int spacing = dialog.layout()->spacing();
    EXPECT_GE(dialog.width(), DialogUnitsToPixels(dialog.fontMetrics(), 285, 95).width());
    EXPECT_GE(prompt.height(), 2 * dialog.fontMetrics().lineSpacing()) << "two lines for the prompt";
    // The gap between the field and the buttons may be at most two layout spacings plus one pixel.
    EXPECT_LE(buttons.top() - edit.bottom(), 2 * spacing + 1) << "an empty band above the buttons";
}

TEST(MessageBoxScreens, EveryEntryOpensUnderItsOwnName) {
    std::set<std::string> names;
    for (const ScreenEntry& e : MessageBoxScreens()) {
        // insert returns false as second for a name already seen, so a duplicate name fails here.
        EXPECT_TRUE(names.insert(e.className).second) << e.className;
        QWidget* w = e.create();
        ASSERT_NE(w, nullptr) << e.className;
        w->show();
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible()) << e.className;
        EXPECT_GT(w->width(), 100) << e.className;
        // The window comes from create, and the loop deletes it itself once it has been checked.
        delete w;
    }
    EXPECT_GE(names.size(), 5u);
}
