#pragma once

#include "framework/core/AppContext.h"
#include "framework/core/ScriptedPrompt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <string>

#include <gtest/gtest.h>

// What the dialog tests share: a scripted prompt installed as the program's, and the presses of
// real controls.
namespace dialog_driver {

class PromptScope {
public:
    PromptScope() : m_scope(WithPrompt(&prompt)) {}
    fw::ScriptedPrompt prompt;

    // The texts of every box asked so far.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }

private:
    static fw::AppContext WithPrompt(fw::Prompt* prompt) {
        fw::AppContext context = fw::Context();
        context.prompt = prompt;
        return context;
    }
    fw::ScopedContext m_scope;
};

template <class W> W* Find(QWidget* parent, const char* name) {
    W* widget = parent->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

inline void Show(QWidget* widget) {
    widget->show();
    QApplication::processEvents();
}

// Replaces the field's text by typing.
inline void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Check boxes and radio buttons are clicked on their indicator (their widget may be wider than
// its text).
inline void Click(QWidget* widget) {
    const bool box = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {},
                      box ? QPoint(6, widget->height() / 2) : widget->rect().center());
}

inline void ClickRow(QTreeWidget* tree, int row) {
    const QRect rect = tree->visualItemRect(tree->topLevelItem(row));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
}

// Picks an entry from the combo's drop list as the operator does: open it, move, press Return.
inline void Choose(QComboBox* combo, int index) {
    combo->setFocus();
    combo->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QApplication::processEvents();
}

// Runs f on the next modal window that opens (f gets it), while the caller's exec runs.
inline void OnNextModal(std::function<void(QWidget*)> f) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        f(modal);
    });
    timer->start();
}

} // namespace dialog_driver
