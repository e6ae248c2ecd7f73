#pragma once

#include "tests/common/PumpUntil.h"
#include "widgets/DlgMessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace msgbox_test {

// Runs the event loop until done() holds or 10 s passed.
using testing_support::PumpUntil;

// The message box the user sees now, if any.
inline CDlgMessageBox* ShownBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = dynamic_cast<CDlgMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

inline int ShownBoxCount() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<CDlgMessageBox*>(w) && w->isVisible())
            ++n;
    return n;
}

// A key pressed on the keyboard reaches the control that has the focus.
inline void PressKey(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Runs the box modally and, once it shows, lets act answer it (from inside the box's own loop).
inline int RunBox(CDlgMessageBox& box, std::function<void(CDlgMessageBox&)> act) {
    QTimer poll;
    poll.setInterval(5);
    int waited = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Focus moves only inside the active window: act once the box is active (on a loaded machine
        // activation can lag the show), or after two seconds at the latest.
        if (box.isVisible() && act && (box.isActiveWindow() || ++waited > 400)) {
            auto once = std::move(act);
            act = nullptr;
            once(box);
        }
    });
    poll.start();
    return box.DoModal();
}

// The buttons' texts from left to right, as the operator reads them.
inline std::vector<std::pair<int, std::string>> ButtonsLeftToRight(const CDlgMessageBox& box) {
    QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    std::vector<std::pair<int, std::string>> out;
    for (QPushButton* b : buttons)
        out.emplace_back(b->property("ctrlId").toInt(), b->text().toStdString());
    return out;
}

} // namespace msgbox_test
