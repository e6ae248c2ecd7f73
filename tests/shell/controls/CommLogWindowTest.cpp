/*
 * Tests the comm log view in two layers. CCmmCommLayout picks a colour and font for each line from
 * its marker and does the row arithmetic for content height, visible ranges and scroll limits.
 * CWndCmmComm is the Qt scroll view that mirrors a CCommLog given to AssociateList and refreshed
 * by Update. The window tests cover the context menu's Clear action, how each font fits a row,
 * following the end of the log until a double-click toggles it, and the pixels painted for each
 * kind of line.
 */
#include "app/CommandIds.h"
#include "widgets/CmmCommLayout.h"
#include "widgets/WndCmmComm.h"

#include "devices/CommLog.h"
#include "tests/shell/controls/Pixels.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(CmmCommLayout, LineColourAndFontByMarker) {
    using L = CCmmCommLayout;
    // Both "ERROR" and "Error" take the error colour but keep the font of their marker, and an
    // unmarked line is white with the sent font. The last case shows a << in the middle of a line
    // wins over a leading >>.
    const struct {
        const char* line;
        Rgb colour;
        int font;
    } cases[] = {
        {"<< ERROR", L::kErrorColour, L::kSentFont},
        {"<< MOVE X 10", {166, 202, 240}, L::kSentFont},
        {">> ok", {255, 0, 255}, L::kReceivedFont},
        {">> Error 12", L::kErrorColour, L::kReceivedFont},
        {"Connected on COM1", {255, 255, 255}, L::kSentFont},
        {"<- print", {166, 202, 240}, L::kLeftArrowFont},
        {"-> key 3", {255, 0, 255}, L::kRightArrowFont},
        {">> echo << STATUS", {166, 202, 240}, L::kSentFont},
    };
    for (const auto& c : cases) {
        const L::LineStyle style = L::StyleOf(c.line);
        // Streaming the line into the failure names the case that broke.
        EXPECT_EQ(style.colour, c.colour) << c.line;
        EXPECT_EQ(style.font, c.font) << c.line;
    }
}

TEST(CmmCommLayout, HeightsAndVisibleLines) {
    // The 96 plays the part of the DPI that the window passes to LineHeightFor from logicalDpiY;
    // it gives rows of 15 pixels.
    CCmmCommLayout layout(96);
    EXPECT_EQ(layout.LineHeight(), 15);
    // Ten lines give 180 = (10 + 2) × 15, so the content holds two rows beyond the lines. The
    // second SetLines keeps the same count and returns false, where going from no lines to ten
    // returned true.
    EXPECT_TRUE(layout.SetLines(std::vector<std::string>(10, "<< STATUS")));
    EXPECT_EQ(layout.ContentHeight(), 180);
    EXPECT_FALSE(layout.SetLines(std::vector<std::string>(10, ">> ok")));

    int first = 0, last = 0;
    layout.VisibleLines(20, 40, first, last); // rows 20..60 meet lines 1 to 3
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 4);
    // Rows 140..240: first is 140 / 15 = 9, and last stops at the line count 10 rather than 240 /
    // 15 = 16.
    layout.VisibleLines(140, 100, first, last);
    EXPECT_EQ(first, 9);
    EXPECT_EQ(last, 10);

    // ClampScroll(position, content, view) keeps the position in 0..content − view, so 500 becomes
    // 180 − 100 = 80. Content shorter than the view (80 < 100) pins it at 0.
    EXPECT_EQ(CCmmCommLayout::ClampScroll(-5, 180, 100), 0);
    EXPECT_EQ(CCmmCommLayout::ClampScroll(500, 180, 100), 80);
    EXPECT_EQ(CCmmCommLayout::ClampScroll(50, 80, 100), 0);
    // The auto-scroll position for a 100-pixel view is the same bottom end, 180 − 100 = 80.
    EXPECT_EQ(layout.AutoScrollPosition(100), 80);
}

namespace {

void AddLines(CCommLog& log, int from, int count) {
    for (int i = from; i < from + count; ++i)
        log.Add("MOVE " + std::to_string(i), "<< ");
}

} // namespace

TEST(WndCmmComm, ClearCommandEmptiesTheWindowAndTheDriversLog) {
    CCommLog log;
    AddLines(log, 0, 10);
    // The window is built with the command id that its Clear item stands for; the same id comes
    // back out of Command below.
    CWndCmmComm window(cmd::kClearCommLog);
    window.resize(300, 200);
    // AssociateList loads the log's ten lines into the layout at once, without an Update call.
    window.AssociateList(&log);
    EXPECT_EQ(window.Layout().Lines().size(), 10u);
    // Writing the height through LineHeightFor keeps the check true at any screen DPI: ten lines
    // plus the two extra rows.
    EXPECT_EQ(window.Layout().ContentHeight(), 12 * CCmmCommLayout::LineHeightFor(window.logicalDpiY()));

    // The context menu's "Clear", as the operator picks it.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 10), window.mapToGlobal(QPoint(10, 10)));
    // The event goes to the viewport because a scroll area takes its mouse input there.
    QCoreApplication::sendEvent(window.viewport(), &menuEvent);
    QMenu* menu = window.ContextMenu();
    ASSERT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Clear");
    // With nothing connected to Command, the action clears at once, emptying both the driver's log
    // and the layout.
    menu->actions()[0]->trigger();
    menu->hide();
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_TRUE(window.Layout().Lines().empty());

    // Once the main window routes the command, the menu hands it on instead.
    AddLines(log, 0, 3);
    window.Update();
    // Once the spy is connected to Command, the action emits the window's id and leaves the log
    // alone. The log empties only when OnCommand handles that id, which returns true.
    QSignalSpy spy(&window, &CWndCmmComm::Command);
    menu->actions()[0]->trigger();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toUInt(), cmd::kClearCommLog);
    EXPECT_EQ(log.Count(), 3u);
    EXPECT_TRUE(window.OnCommand(cmd::kClearCommLog));
    EXPECT_EQ(log.Count(), 0u);
}

TEST(WndCmmComm, EachLineFontFitsItsRowAndTheArrowsAreItalic) {
    CWndCmmComm window(cmd::kClearCommLog);
    // Each of the four fonts is measured against this one row height.
    const int row = window.Layout().LineHeight();
    for (int font : {CCmmCommLayout::kSentFont, CCmmCommLayout::kReceivedFont, CCmmCommLayout::kLeftArrowFont,
                     CCmmCommLayout::kRightArrowFont}) {
        const QFont f = window.LineFont(font);
        EXPECT_LE(QFontMetrics(f).height(), row) << font;
        // A font's line height must fit the row, yet its pixel size may not drop below half the
        // row.
        EXPECT_GE(f.pixelSize(), row / 2) << "shrunk no further than the row needs";
        EXPECT_TRUE(f.bold()) << font;
        EXPECT_EQ(f.italic(),
                  font == CCmmCommLayout::kLeftArrowFont || font == CCmmCommLayout::kRightArrowFont)
            << font;
    }
}

TEST(WndCmmComm, FollowsTheEndUntilADoubleClickStopsIt) {
    CCommLog log;
    AddLines(log, 0, 40);
    CWndCmmComm window(cmd::kClearCommLog);
    window.resize(300, 150);
    // The window is shown so the scroll bar gets real geometry: 40 lines in 150 pixels overflow,
    // which gives a positive maximum.
    window.show();
    window.AssociateList(&log);
    QScrollBar* bar = window.verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    // Following the end is on from the start, so the bar sits at its maximum after the log is
    // associated, and one scroll step is one row.
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(bar->singleStep(), window.Layout().LineHeight());

    // A double-click turns following off, so the lines added afterwards leave the position the
    // operator chose at the top.
    QTest::mouseDClick(window.viewport(), Qt::LeftButton);
    EXPECT_FALSE(window.AutoScroll());
    bar->setValue(0);
    AddLines(log, 40, 10);
    window.Update();
    EXPECT_EQ(bar->value(), 0);

    // A second double-click turns following back on, and the next Update jumps to the new end.
    QTest::mouseDClick(window.viewport(), Qt::LeftButton);
    EXPECT_TRUE(window.AutoScroll());
    AddLines(log, 50, 10);
    window.Update();
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(WndCmmComm, PaintsEachLineInTheColourOfItsKind) {
    // Each line must paint its own colour in more than 10 pixels and none of the other kind's
    // colour, on a new window built for each case.
    const struct {
        const char* line;
        QColor drawn;
        QColor notDrawn;
    } cases[] = {
        {"<< ERROR 12", QColor(255, 0, 0), QColor(166, 202, 240)},
        {"<< MOVE X 10", QColor(166, 202, 240), QColor(255, 0, 0)},
        {">> ok", QColor(255, 0, 255), QColor(255, 255, 255)},
        {"Connected", QColor(255, 255, 255), QColor(255, 0, 255)},
    };
    for (const auto& c : cases) {
        CCommLog log;
        log.Add(c.line, "");
        CWndCmmComm window(cmd::kClearCommLog);
        window.resize(300, 100);
        window.AssociateList(&log);
        // grab paints the viewport into a pixmap even though the window is never shown.
        const QImage image = window.viewport()->grab().toImage();
        EXPECT_GT(CountPixels(image, c.drawn), 10) << c.line;
        EXPECT_EQ(CountPixels(image, c.notDrawn), 0) << c.line;
    }
}
