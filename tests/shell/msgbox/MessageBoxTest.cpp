/*
 * Drives the message box dialog through its style flags, keys, close box, countdown, jog commands,
 * help handler and remembered answers, and checks what it shows and what it returns. Each test
 * gets a fresh in-memory settings store, installed into the application context by the fixture, so
 * an answer remembered by one test cannot reach another. RunBox opens a box, hands it to a
 * callback while it is open, and returns the answer the tests compare with the button they
 * pressed. Boxes are built anew for each run, because every run ends its box.
 */
#include "framework/core/AppContext.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "tests/shell/msgbox/BoxDriver.h"
#include "widgets/DlgMessageBox.h"
#include "widgets/MessageBoxRules.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace fw;
using namespace msgbox_test;

namespace {

// Member order matters: settings is declared first, so it exists when the lambda stores its
// address in the context, and it is destroyed after the scoped context that points at it.
class MessageBoxTest : public ::testing::Test {
protected:
    MemorySettingsStore settings;
    ScopedContext context{[this] {
        AppContext c;
        c.settings = &settings;
        return c;
    }()};
};

// Drops the button texts and keeps the ids in order, so a row can be compared with an expected
// list of ids.
std::vector<int> Ids(const std::vector<std::pair<int, std::string>>& buttons) {
    std::vector<int> ids;
    for (const auto& b : buttons)
        ids.push_back(b.first);
    return ids;
}

TEST_F(MessageBoxTest, ButtonsDefaultAndEscFollowTheStyle) {
    struct Case {
        unsigned style;
        std::vector<int> buttons;
        int enter;  // what Enter answers
        int escape; // what Esc answers; -1: the box stays open
    };
    // Styles are given as raw numbers. The button list is the expected row from left to right.
    // Where escape is -1, Esc and the close box are refused, and the box is then ended by clicking
    // the last button of the row.
    const Case cases[] = {
        {0x4 | 0x0C000000, {IDYES, IDYESTOALL, IDNO, IDNOTOALL}, IDYES, -1},
        // A plain question is declined by Esc, whichever button is the default.
        {0x4, {IDYES, IDNO}, IDYES, IDNO},
        {0x4 | 0x100 | 0x30, {IDYES, IDNO}, IDNO, IDNO},
        {0x4 | 0x04000000, {IDYES, IDYESTOALL, IDNO}, IDYES, -1},
        {0x1 | 0x100, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
        {0x3 | 0x4000 | 0x200, {IDYES, IDNO, IDCANCEL, IDHELP}, IDCANCEL, IDCANCEL},
        {0x6, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDCANCEL, IDCANCEL},
        {0x1 | 0x500, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {0xC, {IDOK}, IDOK, IDOK},
        {0x2, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
        {
            // The first run checks the row, the focus and the Enter answer. Enter ends this box,
            // so Esc is tried below on a second, fresh box.
            CDlgMessageBox box(nullptr, "Continue the run?", "", c.style | MB_NO_SOUND, 0);
            std::vector<int> shown;
            const int answer = RunBox(box, [&](CDlgMessageBox& b) {
                shown = Ids(ButtonsLeftToRight(b));
                // The Enter button must both hold the focus and be the default, so Return answers
                // with it whichever of the two the dialog goes by.
                EXPECT_EQ(b.focusWidget(), b.Button(c.enter));
                EXPECT_TRUE(b.Button(c.enter)->isDefault());
                PressKey(&b, Qt::Key_Return);
            });
            EXPECT_EQ(shown, c.buttons);
            EXPECT_EQ(answer, c.enter);
        }
        {
            CDlgMessageBox box(nullptr, "Continue the run?", "", c.style | MB_NO_SOUND, 0);
            bool stayedOpen = false;
            const int answer = RunBox(box, [&](CDlgMessageBox& b) {
                PressKey(&b, Qt::Key_Escape);
                // Esc is pressed first and the close box second. If Esc already ended the box,
                // close does nothing more. If Esc was refused, close must be refused too, so the
                // one visibility check covers both.
                b.close(); // the close box answers as Esc does
                stayedOpen = b.isVisible();
                // A box that stayed open is ended with the last button so that RunBox can return.
                // For the last case the row ends with IDIGNORE, so IDIGNORE is the expected
                // answer.
                if (stayedOpen)
                    b.Button(c.buttons.back())->click();
            });
            if (c.escape < 0) {
                EXPECT_TRUE(stayedOpen);
                EXPECT_EQ(answer, c.buttons.back());
            } else {
                EXPECT_FALSE(stayedOpen);
                EXPECT_EQ(answer, c.escape);
            }
        }
    }
}

// The box is shown without RunBox, so its layout can be inspected while it is open. done(0) at the
// end closes it.
TEST_F(MessageBoxTest, ShowsTheProgramsButtonTextsAndCheckBox) {
    CDlgMessageBox box(nullptr, "Overwrite the file?", "",
                       MB_YESNO | MB_YES_TO_ALL | MB_NO_TO_ALL | MB_DONT_ASK_AGAIN | MB_ICONQUESTION |
                           MB_NO_SOUND);
    box.show();
    const auto buttons = ButtonsLeftToRight(box);
    // ASSERT rather than EXPECT, because the checks below index four buttons.
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0].second, "&Yes");
    EXPECT_EQ(buttons[1].second, "Yes to &all");
    EXPECT_EQ(buttons[2].second, "&No");
    EXPECT_EQ(buttons[3].second, "No to a&ll");
    ASSERT_NE(box.CheckBox(), nullptr);
    EXPECT_EQ(box.CheckBox()->text().toStdString(), "Don't ask this &question again.");
    // The check box starts ticked for this style. The remembering test relies on this: it never
    // clicks the check box.
    EXPECT_TRUE(box.CheckBox()->isChecked());
    // Every control lies inside the box and no two overlap.
    std::vector<QWidget*> controls;
    // Only direct children are compared, because a nested widget's geometry is relative to its own
    // parent and not to the box.
    for (QWidget* w : box.findChildren<QWidget*>())
        if (w->parentWidget() == &box)
            controls.push_back(w);
    for (QWidget* w : controls) {
        EXPECT_TRUE(box.rect().contains(w->geometry())) << w->metaObject()->className();
        for (QWidget* o : controls) {
            if (o != w) {
                // Every ordered pair is checked, so each overlap is reported twice.
                EXPECT_FALSE(w->geometry().intersects(o->geometry()));
            }
        }
    }
    EXPECT_TRUE(box.Button(IDYES)->isDefault());
    box.done(0);
}

TEST_F(MessageBoxTest, EmptyTextAndTitleShowTheFallbacks) {
    CDlgMessageBox box(nullptr, "", "", MB_OK | MB_NO_SOUND);
    box.show();
    EXPECT_EQ(box.windowTitle().toStdString(), "Orvane");
    bool found = false;
    // The fallback text may sit in any label, so all labels are searched and any match sets found.
    for (QLabel* l : box.findChildren<QLabel*>())
        found |= l->text() == "Unknown Error Occurred";
    EXPECT_TRUE(found);
    box.done(0);
}

TEST_F(MessageBoxTest, RemembersATickedAnswerUnderTheHelpId) {
    const unsigned style = MB_OKCANCEL | MB_DONT_DISPLAY_AGAIN | MB_NO_SOUND;
    {
        CDlgMessageBox box(nullptr, "The laser beam was interrupted.", "", style, 4711);
        // The check box is not touched, so it stays ticked and the OK answer is stored.
        EXPECT_EQ(RunBox(box, [](CDlgMessageBox& b) { b.Button(IDOK)->click(); }), IDOK);
    }
    // The key is the help id given as the last constructor argument, written as a decimal string.
    EXPECT_EQ(settings.FindInt("MsgBoxes", "4711"), 1);
    // Asked again, and by another text with the same help id: answered without a window.
    for (const char* text : {"The laser beam was interrupted.", "Another text of the same topic."}) {
        CDlgMessageBox again(nullptr, text, "", style, 4711);
        bool shown = false;
        // The callback sets shown only if a window actually opens. done(0) then ends that window,
        // so RunBox still returns and the failure shows on shown.
        EXPECT_EQ(RunBox(again,
                         [&](CDlgMessageBox& b) {
                             shown = true;
                             b.done(0);
                         }),
                  IDOK);
        EXPECT_FALSE(shown);
    }
    // An unticked box remembers nothing.
    CDlgMessageBox unticked(nullptr, "Other topic.", "", style, 4712);
    RunBox(unticked, [](CDlgMessageBox& b) {
        // The click clears the ticked check box, so cancelling stores nothing. EXPECT_FALSE holds
        // only if FindInt yields no value, or zero, for that key.
        b.CheckBox()->click();
        b.Button(IDCANCEL)->click();
    });
    EXPECT_FALSE(settings.FindInt("MsgBoxes", "4712"));
}

TEST_F(MessageBoxTest, TextsWithoutHelpIdDoNotShareAnAnswer) {
    const unsigned style = MB_YESNO | MB_DONT_ASK_AGAIN | MB_NO_SOUND;
    // Both texts have the same weighted character sum, the old key.
    ASSERT_EQ(CMessageBoxRules::LegacyKey("Hello"), CMessageBoxRules::LegacyKey("Jello"));
    {
        CDlgMessageBox box(nullptr, "Hello", "", style);
        EXPECT_EQ(RunBox(box, [](CDlgMessageBox& b) { b.Button(IDNO)->click(); }), IDNO);
    }
    CDlgMessageBox other(nullptr, "Jello", "", style);
    bool shown = false;
    EXPECT_EQ(RunBox(other,
                     [&](CDlgMessageBox& b) {
                         shown = true;
                         b.Button(IDYES)->click();
                     }),
              IDYES);
    // Jello was asked even though Hello's answer was stored before it, so the two texts do not
    // share a key.
    EXPECT_TRUE(shown);
    CDlgMessageBox hello(nullptr, "Hello", "", style);
    // No callback is given. Hello's stored IDNO still comes back, so Jello's IDYES, stored under
    // its own text, did not overwrite it.
    EXPECT_EQ(hello.DoModal(), IDNO);
}

TEST_F(MessageBoxTest, AnOldSumKeyCountsOnlyForAButtonOfTheBox) {
    const std::string text = "Home the machine now?";
    // Seeds an answer under the old sum key computed from the same text.
    settings.SetInt("MsgBoxes", CMessageBoxRules::LegacyKey(text), IDYES);
    CDlgMessageBox yesNo(nullptr, text, "", MB_YESNO | MB_DONT_ASK_AGAIN | MB_NO_SOUND);
    // IDYES is a button of a Yes/No box, so the seeded answer is returned without a window.
    EXPECT_EQ(yesNo.DoModal(), IDYES);

    // An OK-only box has no Yes button, so the seeded IDYES is ignored and the box must be shown.
    CDlgMessageBox okOnly(nullptr, text, "", MB_OK | MB_DONT_DISPLAY_AGAIN | MB_NO_SOUND);
    bool shown = false;
    EXPECT_EQ(RunBox(okOnly,
                     [&](CDlgMessageBox& b) {
                         shown = true;
                         b.Button(IDOK)->click();
                     }),
              IDOK);
    EXPECT_TRUE(shown);
}

TEST_F(MessageBoxTest, CountdownShowsTheSecondsAndPressesTheDefault) {
    CDlgMessageBox box(nullptr, "The run starts by itself.", "", MB_OKCANCEL | MB_NO_SOUND);
    box.SetTimeout(3);
    std::vector<std::string> texts;
    QTimer watch;
    // The seconds the operator reads while the box counts; what the button says once the countdown
    // ended, in the moment before the box closes, is nobody's concern.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QPushButton* ok = box.Button(IDOK);
        // Ticks on which Button yields no button are skipped.
        if (!ok)
            return;
        const std::string text = ok->text().toStdString();
        // Only texts that contain the seconds are kept, and a text repeated across several 20 ms
        // polls is recorded once.
        if (text.find(" = ") != std::string::npos && (texts.empty() || texts.back() != text))
            texts.push_back(text);
    });
    watch.start(20);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(box.DoModal(), IDOK);
    // The time must be close to the three seconds, with 200 ms of slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2800));
    EXPECT_EQ(texts, (std::vector<std::string>{"&OK = 3", "&OK = 2", "&OK = 1"}));
}

TEST_F(MessageBoxTest, CountdownWithDisabledButtonsThenWaitsForTheOperator) {
    CDlgMessageBox box(nullptr, "Let the machine settle.", "",
                       MB_OKCANCEL | MB_DONT_DISPLAY_AGAIN | MB_NO_SOUND);
    // The second argument locks the box for the countdown. After it, the box waits instead of
    // pressing the default.
    box.SetTimeout(3, true);
    bool lockedAtStart = false;
    bool answeredEarly = false;
    bool openAfter = false;
    // At 500 ms, inside the locked three seconds, every way of answering is tried: Esc, Return,
    // the press-default message and close. None of them may end the box.
    QTimer::singleShot(500, &box, [&] {
        lockedAtStart = !box.Button(IDOK)->isEnabled() && !box.Button(IDCANCEL)->isEnabled() &&
                        !box.CheckBox()->isEnabled();
        PressKey(&box, Qt::Key_Escape);
        PressKey(&box, Qt::Key_Return);
        box.OnMessage(msg::kMsgBoxPressDefault);
        box.close();
        answeredEarly = !box.isVisible();
    });
    // At 4000 ms the countdown is over. The box must still be open, with Cancel and the check box
    // enabled and OK back to its plain text. Only the Cancel click ends DoModal.
    QTimer::singleShot(4000, &box, [&] {
        openAfter = box.isVisible() && box.Button(IDCANCEL)->isEnabled() && box.CheckBox()->isEnabled();
        EXPECT_EQ(box.Button(IDOK)->text().toStdString(), "&OK");
        box.Button(IDCANCEL)->click();
    });
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    EXPECT_TRUE(lockedAtStart);
    EXPECT_FALSE(answeredEarly);
    EXPECT_TRUE(openAfter);
}

TEST_F(MessageBoxTest, JogBoxCommandsMoveAndPressTheDefault) {
    CDlgMessageBox box(nullptr, "Measure the next point?", "", MB_YESNOCANCEL | MB_NO_SOUND);
    std::vector<int> defaults;
    const int answer = RunBox(box, [&](CDlgMessageBox& b) {
        for (int i = 0; i < 4; ++i) {
            // Each command moves the default one button to the right and gives it the focus.
            EXPECT_TRUE(b.OnMessage(msg::kMsgBoxNextButton));
            defaults.push_back(b.DefaultButtonId());
            EXPECT_EQ(b.focusWidget(), b.Button(b.DefaultButtonId()));
        }
        // A message the box does not handle returns false.
        EXPECT_FALSE(b.OnMessage(0x902));
        b.OnMessage(msg::kMsgBoxPressDefault);
    });
    // From Yes, four moves give No, Cancel, Yes, No: after the last button the default wraps to
    // the first.
    EXPECT_EQ(defaults, (std::vector<int>{IDNO, IDCANCEL, IDYES, IDNO}));
    // After four moves No is the default, so pressing the default answers IDNO.
    EXPECT_EQ(answer, IDNO);
}

TEST_F(MessageBoxTest, EnterOnAFocusedButtonAnswersWithIt) {
    CDlgMessageBox box(nullptr, "Save the changes?", "", MB_YESNOCANCEL | MB_NO_SOUND);
    EXPECT_EQ(RunBox(box,
                     [](CDlgMessageBox& b) {
                         // Return answers with the focused button, No, and not with the default
                         // button.
                         b.Button(IDNO)->setFocus();
                         PressKey(&b, Qt::Key_Return);
                     }),
              IDNO);
    CDlgMessageBox breakBox(nullptr, "Stop the run?", "", MB_YESNOCANCEL | MB_NO_SOUND);
    // Ctrl+Pause, with no button focused, answers IDCANCEL.
    EXPECT_EQ(RunBox(breakBox, [](CDlgMessageBox& b) { PressKey(&b, Qt::Key_Pause, Qt::ControlModifier); }),
              IDCANCEL);
}

TEST_F(MessageBoxTest, HelpButtonKeepsTheBoxOpen) {
    CDlgMessageBox box(nullptr, "Check the cable.", "", MB_OK | MB_HELP | MB_NO_SOUND, 321);
    std::vector<unsigned> helped;
    // The handler receives the help id given to the constructor, here 321.
    box.SetHelpHandler([&](unsigned id) { helped.push_back(id); });
    bool open = false;
    EXPECT_EQ(RunBox(box,
                     [&](CDlgMessageBox& b) {
                         b.Button(IDHELP)->click();
                         // The box must still be visible after Help is clicked. Only the OK click
                         // ends it.
                         open = b.isVisible();
                         b.Button(IDOK)->click();
                     }),
              IDOK);
    EXPECT_TRUE(open);
    EXPECT_EQ(helped, std::vector<unsigned>{321});
}

} // namespace
