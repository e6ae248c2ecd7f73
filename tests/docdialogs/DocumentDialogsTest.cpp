/*
 * Drives the document-level dialogs through real mouse and key events, then checks what each one
 * accepts, refuses and hands back. The fixture puts a scripted prompt and app data into a scoped
 * application context, so every message box a dialog raises is recorded rather than shown, and
 * Texts() reads those messages back. Small helpers find named children, show a window until it is
 * exposed, click buttons and replace line-edit text. The tests cover the properties,
 * fixture-correction, fixture-import, data-selection and smoothing dialogs: unit switching, serial
 * validation, layout widths, and how edits reach the document.
 */
#include "app/AppData.h"
#include "docdialogs/DlgFixCorrData.h"
#include "docdialogs/DlgImportFCD.h"
#include "docdialogs/DlgProperties.h"
#include "docdialogs/DlgSelectData.h"
#include "docdialogs/DlgSmoothing.h"
#include "docdialogs/MSFlexGrid.h"
#include "document/DocumentCommands.h"
#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/core/AppContext.h"
#include "framework/core/ScriptedPrompt.h"
#include "shell/DocumentDialogsQt.h"
#include "widgets/NumEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A missing child is recorded as a non-fatal failure that names the widget, and the null pointer
// is still returned to the caller.
template <typename T> T* Child(QWidget& parent, const QString& name) {
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

// Shown and laid out, so clicks land on the controls as they do on the screen.
void ShowWindow(QWidget& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

void Click(QWidget& parent, const QString& name) {
    QTest::mouseClick(Child<QAbstractButton>(parent, name), Qt::LeftButton);
}

// Selecting all and deleting first makes the new text replace what the field showed rather than
// append to it; an empty text leaves the field blank.
void Type(QWidget& parent, const QString& name, const QString& text) {
    QLineEdit* edit = Child<QLineEdit>(parent, name);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

class DocumentDialogs : public ::testing::Test {
protected:
    // The scope is emplaced after the prompt and appData members it points to have been
    // constructed. Because it is declared last, it is destroyed first, while both still exist.
    DocumentDialogs() {
        fw::AppContext c;
        c.prompt = &prompt;
        c.appData = &appData;
        m_scope.emplace(c);
    }
    // Keeps only the message text of each recorded prompt call, in call order, and drops the
    // titles.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }

    fw::ScriptedPrompt prompt;
    CAppData appData;
    std::optional<fw::ScopedContext> m_scope;
};

// Each case gets a fresh dialog and a cleared prompt log, so each expectation sees only the
// message its own entry produced. "12a4" fails the format rule, an empty serial names the serial
// field, and an empty calibrator names the personnel field.
TEST_F(DocumentDialogs, PropertiesRefuseAnIncompleteOrNonNumericEntry) {
    const std::string intro = "Please complete the following field(s)\nin the properties dialog box:\n\n";
    const std::string format =
        "-> The format of the serial number is incorrect.\n   It must consist of eight "
        "numbers,\n   and can't include letters or symbols.";
    struct Case {
        const char* serial;
        const char* calibrator;
        std::string message; // empty: accepted
    };
    const Case cases[] = {
        {"12a4", "M. Keller", intro + format},
        {"1234", "M. Keller", ""},
        {"", "M. Keller", intro + "-> Machine Serial Number\n"},
        {"1234", "", intro + "-> Name of the calibration personnel\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial + std::string("/") + c.calibrator);
        prompt.Clear();
        CDlgProperties dialog;
        ShowWindow(dialog);
        dialog.SetCalibratorList({"J. Brandt", "M. Keller"});
        Type(dialog, "serial", c.serial);
        Child<QComboBox>(dialog, "calibrator")->setCurrentText(c.calibrator);
        Click(dialog, "ok");
        if (c.message.empty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(prompt.Calls().empty());
            EXPECT_EQ(dialog.GetSerialNo(), c.serial);
            // On acceptance the chosen calibrator moves to the front: {"J. Brandt", "M. Keller"}
            // with "M. Keller" picked comes back as {"M. Keller", "J. Brandt"}.
            EXPECT_EQ(dialog.GetCalibratorList(), (std::vector<std::string>{"M. Keller", "J. Brandt"}));
        } else {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            ASSERT_EQ(prompt.Calls().size(), 1u);
            EXPECT_EQ(prompt.Calls()[0].text, c.message);
            EXPECT_EQ(prompt.Calls()[0].title, intro);
        }
    }
}

// Both tool buttons must show their whole label beside the icon. The width is compared with the
// icon width plus the advance of the label text after mnemonic ampersands are removed.
TEST_F(DocumentDialogs, PropertiesButtonsSayWhatTheyOpen) {
    COrvaneDoc document;
    CDlgProperties dialog(&document);
    ShowWindow(dialog);
    for (const char* name : {"template", "fixture"}) {
        SCOPED_TRACE(name);
        const QToolButton* button = Child<QToolButton>(dialog, name);
        const QString text = QString(button->text()).remove('&');
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(text.isEmpty());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_GE(button->width(), button->iconSize().width() + button->fontMetrics().horizontalAdvance(text))
            << "the text in full beside the icon";
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
}

// Every test starts with the dialog already shown. Shown and Unit read the field "value<i>" and
// the label "unit<i>" for an index from 0 to kValues - 1.
class FixCorrDialog : public DocumentDialogs {
protected:
    QString Shown(int i) { return Child<QLineEdit>(dialog, QString("value%1").arg(i))->text(); }
    QString Unit(int i) { return Child<QLabel>(dialog, QString("unit%1").arg(i))->text(); }
    void SetUp() override { ShowWindow(dialog); }
    CDlgFixCorrData dialog;
};

// After the switch, entries are read as arcseconds. Typing 1.0 into every field comes back as
// 4.8481368111 in each value, the number of microradians in one arcsecond.
TEST_F(FixCorrDialog, ArcsecondsEnteredAreHandedBackInMicroradians) {
    Type(dialog, "serial", "0815");
    Click(dialog, "switchUnits");
    EXPECT_EQ(Unit(0), "[arcsec/m]");
    EXPECT_EQ(Unit(3), "[arcsec]");
    for (int i = 0; i < CDlgFixCorrData::kValues; ++i)
        Type(dialog, QString("value%1").arg(i), "1.0");
    Click(dialog, "ok");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    for (double v : dialog.GetValues())
        EXPECT_DOUBLE_EQ(v, 4.8481368111);
    // "0815" keeps its leading zero, so the serial is handed back as text.
    EXPECT_EQ(dialog.GetSerialNo(), "0815");
}

// Switching converts the displayed strings; for example 1.5 µrad/m becomes 0.3093972094 arcsec/m,
// shown with ten decimals. Switching back must restore exactly the strings first shown.
TEST_F(FixCorrDialog, SwitchingUnitsTwiceShowsTheValuesFirstEntered) {
    dialog.SetValues({1.5, -2.25, 0.125, 3.0, 7.75, -0.5});
    std::vector<QString> before;
    for (int i = 0; i < CDlgFixCorrData::kValues; ++i)
        before.push_back(Shown(i));
    Click(dialog, "switchUnits");
    EXPECT_EQ(Shown(0), "0.3093972094"); // 1.5 / 4.8481368111
    Click(dialog, "switchUnits");
    for (int i = 0; i < CDlgFixCorrData::kValues; ++i)
        EXPECT_EQ(Shown(i), before[size_t(i)]) << i;
    EXPECT_EQ(Unit(0), "[\u00B5rad/m]");
}

// The units are switched before the refusals, so a refusal that reset the display to the other
// units would show up in the comparison.
TEST_F(FixCorrDialog, ARefusedSerialLeavesTheEntriesAsShown) {
    dialog.SetValues({1, 2, 3, 4, 5, 6});
    Click(dialog, "switchUnits");
    std::vector<QString> before;
    for (int i = 0; i < CDlgFixCorrData::kValues; ++i)
        before.push_back(Shown(i) + Unit(i));
    // An empty serial gets "Please enter a serial number.", while "12a4" (a letter) and "123" (too
    // few digits) both get the 4-digit message, in this order.
    for (const char* serial : {"", "12a4", "123"}) {
        Type(dialog, "serial", serial);
        Click(dialog, "ok");
        EXPECT_NE(dialog.result(), QDialog::Accepted) << serial;
        for (int i = 0; i < CDlgFixCorrData::kValues; ++i)
            EXPECT_EQ(Shown(i) + Unit(i), before[size_t(i)]);
    }
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"Please enter a serial number.",
                                        "The serial number is invalid.\nPlease enter a 4-digit number.",
                                        "The serial number is invalid.\nPlease enter a 4-digit number."}));
    // Without a required serial the same entry passes.
    dialog.SetSerialRequired(false);
    // Turning the requirement off disables the serial field, and the still-invalid "123" then
    // passes OK.
    EXPECT_FALSE(Child<QLineEdit>(dialog, "serial")->isEnabled());
    Click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// EditFixCorr runs the dialog modally and does not return until it closes. A 10 ms timer therefore
// plays the operator from inside the modal loop.
TEST_F(DocumentDialogs, TheDocumentsFixtureSerialOfAnyLengthIsShownWholeAndOkTakesTheValues) {
    CDocumentDialogsQt dialogs;
    // "SN6400-B" is neither four characters nor numeric. The test expects it to be shown whole,
    // read-only, and accepted without a validation message.
    CFixCorrData values(1, 2, 3, 4, 5, 6);
    values.SetSerialNo("SN6400-B");
    QString shown;
    bool editable = true;
    int ticks = 0;
    QTimer operatorHand;
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        // activeModalWidget has no fixture-correction dialog until EditFixCorr opens one, so the
        // ticks before that do nothing.
        auto* modal = qobject_cast<CDlgFixCorrData*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        // OK is pressed once; a dialog that refuses it is closed, so the test ends either way.
        if (ticks++ > 0) {
            modal->reject();
            return;
        }
        shown = Child<QLineEdit>(*modal, "serial")->text();
        editable = Child<QLineEdit>(*modal, "serial")->isEnabled();
        Type(*modal, "value0", "9");
        Click(*modal, "ok");
    });
    operatorHand.start(10);
    // True means OK was taken. The 9 typed into value0 comes back through GetSkewX of the object
    // passed in.
    EXPECT_TRUE(dialogs.EditFixCorr(values));
    EXPECT_EQ(shown, "SN6400-B");
    EXPECT_FALSE(editable);
    // The streamed Texts()[0] is only evaluated when the expectation fails, so a passing run never
    // indexes an empty vector.
    EXPECT_TRUE(Texts().empty()) << Texts()[0];
    EXPECT_EQ(values.GetSkewX(), 9.0);
    EXPECT_EQ(values.GetSerialNo(), "SN6400-B");
}

// Both dialogs that carry switchUnits are checked the same way. The button must sit outside any
// QDialogButtonBox, and the gap from its right edge to OK's left edge must be at least the
// button's own height.
TEST_F(DocumentDialogs, SwitchUnitsStandsApartFromTheButtonsThatClose) {
    CDlgFixCorrData edit;
    CDlgImportFCD import{CFixCorrData(), CFixCorrData()};
    for (QDialog* dialog : {static_cast<QDialog*>(&edit), static_cast<QDialog*>(&import)}) {
        ShowWindow(*dialog);
        QPushButton* switchUnits = dialog->findChild<QPushButton*>("switchUnits");
        ASSERT_NE(switchUnits, nullptr);
        EXPECT_EQ(qobject_cast<QDialogButtonBox*>(switchUnits->parentWidget()), nullptr)
            << dialog->metaObject()->className();
        // Both positions are mapped into dialog coordinates, so buttons with different parent
        // widgets can be compared.
        const int okLeft = dialog->findChild<QPushButton*>("ok")->mapTo(dialog, QPoint(0, 0)).x();
        const int ownRight = switchUnits->mapTo(dialog, QPoint(switchUnits->width(), 0)).x();
        EXPECT_GE(okLeft - ownRight, switchUnits->height()) << "a gap, not the next button";
    }
}

// Current X skew is 4.8481368111 and the second value is 2.0; the import brings 3.0 in that row.
// The result column first shows the imported 3.0, then 2.0 + 3.0 = 5.0 after Add. In arcsec units,
// row 1's current value reads 1.000000.
TEST_F(DocumentDialogs, FixtureImportShowsCurrentImportAndResult) {
    CFixCorrData current(4.8481368111, 2.0, 0, 0, 0, 0);
    CFixCorrData imported(0, 3.0, 0, 0, 0, 0);
    CDlgImportFCD dialog(current, imported);
    ShowWindow(dialog);
    CMSFlexGrid& grid = *dialog.Grid();
    EXPECT_EQ(grid.TextMatrix(0, 3), "Result");
    EXPECT_EQ(grid.TextMatrix(2, 3), "3.000000"); // replace
    Click(dialog, "add");
    EXPECT_EQ(grid.TextMatrix(2, 3), "5.000000");
    Click(dialog, "switchUnits");
    EXPECT_EQ(grid.TextMatrix(1, 0), "X Skew [arcsec/m]");
    EXPECT_EQ(grid.TextMatrix(4, 0), "XY Square [arcsec]");
    EXPECT_EQ(grid.TextMatrix(1, 1), "1.000000");
    Click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // GetChoice reports 1 after Add was the last choice made before OK.
    EXPECT_EQ(dialog.GetChoice(), 1);
}

// The title bar font is approximated as the bold application font; the extra 100 pixels leave room
// for the title bar's buttons.
TEST_F(DocumentDialogs, TheDataSelectionIsWideEnoughForItsTitle) {
    CDlgSelectData dialog(CDataSelection{}, 0);
    dialog.SetTitle("Select Data for Errormap Calculation...");
    ShowWindow(dialog);
    QFont title = QApplication::font();
    title.setBold(true);
    EXPECT_GT(dialog.width(), QFontMetrics(title).horizontalAdvance(dialog.windowTitle()) + 100)
        << "the title and the title bar's buttons";
}

// flags is indexed [axis][type][run]. Everything starts as kNoData except two Y types in run 3 and
// one entry on axis 0 holding an unknown state.
TEST_F(DocumentDialogs, SelectAllOfARunTicksOnlyTheTypesWithData) {
    CDataSelection table;
    for (auto& axis : table.flags)
        for (auto& type : axis)
            for (int32_t& flag : type)
                flag = CDataSelection::kNoData;
    table.flags[1][0][2] = 0; // Y, linear, run 3
    table.flags[1][4][2] = 0; // Y, pitch, run 3
    table.flags[0][0][0] = 7; // not a known state
    CDlgSelectData dialog(table, 1);
    ShowWindow(dialog);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "axis1")->isChecked());
    QCheckBox* all = Child<QCheckBox>(dialog, "all_2");
    EXPECT_TRUE(all->isEnabled());
    // The per-run "All" boxes are named by run index, so "all_3" (run 4 on Y) has no data and
    // stays disabled.
    EXPECT_FALSE(Child<QCheckBox>(dialog, "all_3")->isEnabled());
    // Clicking "All" for run index 2 ticks only types 0 and 4. The other four have kNoData and
    // stay disabled and unticked.
    QTest::mouseClick(all, Qt::LeftButton);
    for (int type = 0; type < 6; ++type) {
        QCheckBox* box = Child<QCheckBox>(dialog, QString("box_%1_2").arg(type));
        const bool hasData = type == 0 || type == 4;
        EXPECT_EQ(box->isEnabled(), hasData) << type;
        EXPECT_EQ(box->isChecked(), hasData) << type;
    }
    EXPECT_TRUE(all->isChecked());
    // Clearing one type clears "All"; another axis shows its own flags.
    QTest::mouseClick(Child<QCheckBox>(dialog, "box_4_2"), Qt::LeftButton);
    EXPECT_FALSE(all->isChecked());
    // On axis 0 the unknown state 7 shows as a box that is enabled but not ticked.
    QTest::mouseClick(Child<QRadioButton>(dialog, "axis0"), Qt::LeftButton);
    EXPECT_TRUE(Child<QCheckBox>(dialog, "box_0_0")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "box_0_0")->isChecked());
    Click(dialog, "ok");
    // After OK, the ticked type reads 1, the unticked type with data reads 0, no-data entries stay
    // kNoData, and the unknown 7 comes back as 0.
    const CDataSelection& out = dialog.GetTable();
    EXPECT_EQ(out.flags[1][0][2], 1);
    EXPECT_EQ(out.flags[1][4][2], 0);
    EXPECT_EQ(out.flags[1][1][2], CDataSelection::kNoData);
    EXPECT_EQ(out.flags[0][0][0], 0);
}

// Asking to show the smoothing dialog twice yields the same modeless dialog. The document holds a
// pointer to it until CloseSmoothing clears it.
TEST_F(DocumentDialogs, SmoothingSliderStoresTheWeightOfTheDisplayedType) {
    COrvaneDoc doc;
    CAxisData axis(AT_RIGID, "X - Axis");
    axis.SetAOM(AOM_X);
    doc.AddTailAxisData(&axis, false);
    // The flag is cleared here, so the later IsModified check shows that the slider move itself
    // marked the document.
    doc.SetModifiedFlag(false);
    doc.SetDisplayDataType(DT_ROLL);
    CDocumentDialogsQt dialogs;
    dialogs.ShowSmoothing(doc);
    CDlgSmoothing* first = dialogs.Smoothing();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(doc.GetSmoothingDialog(), first);
    dialogs.ShowSmoothing(doc);
    EXPECT_EQ(dialogs.Smoothing(), first); // the open one, not a second

    QSlider* w1 = Child<QSlider>(*first, "w1");
    w1->setFocus();
    // Home moves to the slider minimum; with a minimum of 0 and a single step of 1, the 37 Right
    // presses land on 37.
    QTest::keyClick(w1, Qt::Key_Home);
    for (int i = 0; i < 37; ++i)
        QTest::keyClick(w1, Qt::Key_Right);
    const CAxisData stored = doc.GetAxis(0);
    EXPECT_EQ(stored.GetSMWeightFactor(DT_ROLL, 1), 37.0);
    // Only weight 1 of the displayed roll type changes; linear weight 1 and roll weight 2 still
    // match the local axis.
    EXPECT_EQ(stored.GetSMWeightFactor(DT_LINEAR, 1), axis.GetSMWeightFactor(DT_LINEAR, 1));
    EXPECT_EQ(stored.GetSMWeightFactor(DT_ROLL, 2), axis.GetSMWeightFactor(DT_ROLL, 2));
    EXPECT_TRUE(doc.IsModified());
    // The change marks the document modified but does not save it, so it still has no path.
    EXPECT_TRUE(doc.GetPathName().empty());

    // Another displayed type brings its own weights into the sliders.
    doc.SetDisplayDataType(DT_LINEAR);
    // The sliders reload through the kDisplaySelection hint sent to all views, showing the weights
    // of the newly displayed type.
    doc.UpdateAllViews(hint::kDisplaySelection);
    EXPECT_EQ(w1->value(), int(axis.GetSMWeightFactor(DT_LINEAR, 1)));

    dialogs.CloseSmoothing();
    EXPECT_FALSE(dialogs.IsSmoothingOpen());
    EXPECT_EQ(doc.GetSmoothingDialog(), nullptr);
}

} // namespace
