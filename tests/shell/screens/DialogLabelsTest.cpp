// Every window of the picture catalogue, as the operator meets it: a label that promises an Alt key
// (an underlined letter) hands the focus to a control, and no label shows a bare "&".
#include "tests/shell/screens/CatalogueWindows.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// An Alt key ("&" before a letter or digit) or an escaped ampersand ("&&"): both need a buddy to
// show as meant. An ampersand between words ("Talbot & Kerr") is plain text.
bool HasMnemonic(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1].isLetterOrNumber();
        ++i;
    }
    return false;
}

bool HasEscapedAmpersand(const QString& text) {
    return text.contains("&&");
}

// What is wrong with one label of a window, or an empty text.
std::string LabelFault(const QLabel& label, const QWidget& window) {
    const QString text = label.text();
    if (!text.contains('&') || label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return {};
    const QWidget* buddy = label.buddy();
    // Without a buddy Qt paints every ampersand as it stands.
    if (!buddy)
        return HasMnemonic(text) || HasEscapedAmpersand(text)
                   ? "shows a bare \"&\" (no control takes its Alt key)"
                   : std::string();
    if (!HasMnemonic(text))
        return {};
    if (label.isVisibleTo(&window) && !buddy->isVisibleTo(&window))
        return "leads to a hidden control";
    const QWidget* target = buddy->focusProxy() ? buddy->focusProxy() : buddy;
    if (target->focusPolicy() == Qt::NoFocus)
        return "leads to a control that takes no focus";
    return {};
}

} // namespace

TEST(CatalogueDialogs, EveryMnemonicLabelLeadsToAControl) {
    screens_test::CatalogueProgram program;
    ASSERT_TRUE(program.Start("DialogLabelsDemo.ovd"));
    std::vector<std::string> faults;
    const int windows = program.ForEachWindow([&](const std::string& className, QWidget& window) {
        if (HasMnemonic(window.windowTitle()) || HasEscapedAmpersand(window.windowTitle()))
            faults.push_back(className + ": the title \"" + window.windowTitle().toStdString() +
                             "\" shows an \"&\"");
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            const std::string fault = LabelFault(*label, window);
            if (!fault.empty())
                faults.push_back(className + ": \"" + label->text().toStdString() + "\" " + fault);
        }
    });
    program.App().ExitInstance();
    EXPECT_GT(windows, 0);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// The rule itself, on labels made for the purpose: a test that never fails would prove nothing.
TEST(CatalogueDialogs, TheLabelRuleFindsEachKindOfFault) {
    QWidget window;
    auto* edit = new QLabel(&window);
    edit->setFocusPolicy(Qt::StrongFocus);
    auto* passive = new QLabel(&window);
    auto* hidden = new QLabel(&window);
    hidden->setFocusPolicy(Qt::StrongFocus);
    hidden->hide();
    const struct {
        const char* text;
        QWidget* buddy;
        bool faulty;
    } cases[] = {
        {"Plain text:", nullptr, false},
        {"&Serial number:", nullptr, true},
        {"Fish && chips", nullptr, true},
        {"Talbot & Kerr", nullptr, false},
        {"&Serial number:", edit, false},
        {"Fish && chips", edit, false},
        {"&Serial number:", passive, true},
        {"&Serial number:", hidden, true},
        {"<b>Fish &amp; chips</b>", nullptr, false},
    };
    window.show();
    for (const auto& c : cases) {
        QLabel label(c.text, &window);
        if (c.buddy)
            label.setBuddy(c.buddy);
        label.show();
        EXPECT_EQ(!LabelFault(label, window).empty(), c.faulty) << c.text;
    }
}
