/*
 * Drives CNumEdit with real key presses and pastes to check which edits it accepts for a range,
 * and how it restores or clears its text when focus leaves. It also checks the CNumEditRule behind
 * it. Each case builds a fresh, focused Dialog, so no text or focus carries over between cases.
 * The case then applies its steps in order and compares the text left at the end.
 */
#include "widgets/NumEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A dialog with the numeric field and a second field to move the focus to.
struct Dialog {
    // The window owns both fields through Qt parenting, so they are destroyed with the Dialog.
    QWidget window;
    CNumEdit* edit;
    QLineEdit* other;

    Dialog(double minimum, double maximum) {
        auto* layout = new QVBoxLayout(&window);
        edit = new CNumEdit(minimum, maximum, &window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        // Key events reach only the focus widget of the active window, so the Dialog waits for
        // activation before the test types.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }
};

// SelectFirst selects the first character (Home, then Shift+Right), so the next typed key replaces
// it.
enum class Step { Type, Paste, SelectFirst, Backspace };

struct Edit {
    Step step;
    const char* text;
};

struct Case {
    double minimum;
    double maximum;
    std::vector<Edit> edits;
    const char* expected;
};

} // namespace

TEST(NumEdit, JudgesTheTextEveryEditWouldLeave) {
    // With 0..100, the sign and the point are refused because the range has neither. The fourth
    // key of "1001" is dropped since 1001 exceeds 100, and a pasted 250 is refused whole.
    // Replacing the 1 of "100" with 9 would give 900 and is refused, while in "50" it gives 90. In
    // 20..80, "9" is kept but the 0 that makes 90 is not. In -5.5..5, the second point of "1.2.3"
    // is dropped.
    const Case cases[] = {
        {0, 100, {{Step::Type, "-"}}, ""},
        {0, 100, {{Step::Type, "."}}, ""},
        {0, 100, {{Step::Type, "100"}}, "100"},
        {0, 100, {{Step::Type, "1001"}}, "100"},
        {0, 100, {{Step::Paste, "250"}}, ""},
        {0, 100, {{Step::Type, "100"}, {Step::SelectFirst, ""}, {Step::Type, "9"}}, "100"},
        {0, 100, {{Step::Type, "50"}, {Step::SelectFirst, ""}, {Step::Type, "9"}}, "90"},
        {0, 100, {{Step::Paste, "42"}}, "42"},
        {-5.5, 5, {{Step::Type, "-"}}, "-"},
        {-5.5, 5, {{Step::Type, "."}}, "."},
        {-5.5, 5, {{Step::Type, "-0.5"}}, "-0.5"},
        {-5.5, 5, {{Step::Type, "-5.6"}}, "-5.6"}, // may still become -5.06
        {-5.5, 5, {{Step::Type, "7"}}, "7"},       // can become .7
        {-5.5, 5, {{Step::Type, "1.2.3"}}, "1.23"},
        {20, 80, {{Step::Type, "25"}}, "25"},
        {20, 80, {{Step::Type, "9"}}, "9"},
        {20, 80, {{Step::Type, "90"}}, "9"},
    };
    for (const Case& c : cases) {
        Dialog dialog(c.minimum, c.maximum);
        for (const Edit& e : c.edits) {
            switch (e.step) {
            case Step::Type:
                QTest::keyClicks(dialog.edit, e.text);
                break;
            case Step::Paste:
                QGuiApplication::clipboard()->setText(e.text);
                // Ctrl+V pastes the clipboard as one edit, so the whole value is judged at once
                // rather than key by key.
                QTest::keyClick(dialog.edit, Qt::Key_V, Qt::ControlModifier);
                break;
            case Step::SelectFirst:
                QTest::keyClick(dialog.edit, Qt::Key_Home);
                QTest::keyClick(dialog.edit, Qt::Key_Right, Qt::ShiftModifier);
                break;
            case Step::Backspace:
                QTest::keyClick(dialog.edit, Qt::Key_Backspace);
                break;
            }
        }
        // The range is streamed into the failure to name the case.
        EXPECT_EQ(dialog.edit->text().toStdString(), c.expected) << c.minimum << ".." << c.maximum;
    }
}

TEST(NumEdit, RefusesAValueOutsideTheRangeWhenLeftOrRead) {
    Dialog dialog(20, 80);
    QTest::keyClicks(dialog.edit, "25");
    ASSERT_EQ(dialog.edit->Value(), 25.0);

    // Backspace leaves "2", below the minimum, so Value reports nothing rather than 2. Tab then
    // moves focus away and the field brings back the last good value, 25.
    QTest::keyClick(dialog.edit, Qt::Key_Backspace);
    EXPECT_EQ(dialog.edit->text(), "2");
    EXPECT_EQ(dialog.edit->Value(), std::nullopt);
    QTest::keyClick(dialog.edit, Qt::Key_Tab);
    EXPECT_TRUE(dialog.other->hasFocus());
    EXPECT_EQ(dialog.edit->text(), "25");
    EXPECT_EQ(dialog.edit->Value(), 25.0);

    // The range moved away from what the field held: nothing good is left to come back.
    dialog.edit->setFocus();
    // After SetRange(30, 40) the held 25 is out of range, so leaving the field empties it instead
    // of restoring it.
    dialog.edit->SetRange(30, 40);
    QTest::keyClick(dialog.edit, Qt::Key_Tab);
    EXPECT_EQ(dialog.edit->text(), "");
    EXPECT_EQ(dialog.edit->Value(), std::nullopt);
}

TEST(NumEditRule, SignAndPointFollowTheRange) {
    // FloatingPoint and Negative come from the range: 0..100 needs neither, and -5.5..5 needs
    // both.
    CNumEditRule rule(0, 100);
    EXPECT_FALSE(rule.FloatingPoint());
    EXPECT_FALSE(rule.Negative());
    rule.SetRange(-5.5, 5);
    EXPECT_TRUE(rule.FloatingPoint());
    EXPECT_TRUE(rule.Negative());

    // Without a range only the characters count, and the character limit.
    CNumEditRule limited(3);
    // Built with 3, the rule accepts "999" but refuses "1000" (four characters) and "-1" (a sign).
    // SetCharLimit returns the old limit, 3, and after a limit of 0 "1000" is complete.
    EXPECT_EQ(limited.Check("999"), CNumEditRule::Verdict::Complete);
    EXPECT_EQ(limited.Check("1000"), CNumEditRule::Verdict::Refused);
    EXPECT_EQ(limited.Check("-1"), CNumEditRule::Verdict::Refused);
    EXPECT_EQ(limited.SetCharLimit(0), 3);
    EXPECT_EQ(limited.Check("1000"), CNumEditRule::Verdict::Complete);
}
