#pragma once

// The operator in front of the whole program, for the tests that drive it through its own windows:
// the message boxes answered with their default button (or the one a test names) once they stand
// where the operator sees them, the file name the single-axis measurement asks for, and the test
// set-up accepted.

#include "runs/ui/DlgMetroCmmAxisMeas.h"
#include "tests/common/PumpUntil.h"
#include "tests/common/X11Probe.h"
#include "widgets/DlgInput.h"
#include "widgets/DlgMessageBox.h"

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace program_test {

// Whether a window manager stacks, minimises and focuses the windows (the run on a real display).
inline bool UnderWindowManager() {
    return QGuiApplication::platformName() == "xcb" && x11_probe::WindowManagerRunning();
}

// Whether the window stands above the other: both managed and the first higher in the stacking.
inline bool Above(const QWidget& upper, const QWidget& lower) {
    const int up = x11_probe::StackIndex(upper.winId());
    return up >= 0 && up > x11_probe::StackIndex(lower.winId());
}

// The operator's first click takes the start-up picture away (and does nothing else).
inline void DismissSplash() {
    const auto splash = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("CWndSplash"))
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    if (testing_support::PumpUntil([&] { return splash() != nullptr; }, 30000))
        QTest::mouseClick(splash(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::PumpUntil([&] { return splash() == nullptr; }, 30000));
}

// The operator at the message boxes: the default button of each, and what they said. Under a
// window manager the operator answers a box only once it stands above every other window of the
// program with the focus, as the operator sees it; what was wrong with a box is kept.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* input = dynamic_cast<CDlgInput*>(QApplication::activeModalWidget())) {
                input->Edit()->setText(QString::fromStdString(fileName));
                input->accept();
            } else if (auto* setUp = dynamic_cast<CDlgMetroCmmAxisMeas*>(QApplication::activeModalWidget())) {
                setUp->accept();
            }
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = dynamic_cast<CDlgMessageBox*>(w);
                if (!box || !box->isVisible() || box->property("answered").toBool())
                    continue;
                if (UnderWindowManager() && !Settled(*box))
                    continue;
                box->setProperty("answered", true);
                texts.push_back(box->GetMessage());
                if (onBox)
                    onBox(texts.back());
                const auto chosen = answers.find(box->GetMessage());
                if (chosen != answers.end() && box->Button(chosen->second))
                    box->Button(chosen->second)->click();
                else
                    box->PressDefault();
            }
        });
        m_timer.start(10);
    }
    std::vector<std::string> texts;
    std::vector<std::string> faults;
    // The button the operator presses on a box of this text instead of its default.
    std::map<std::string, int> answers;
    // What the operator types when asked for a file name.
    std::string fileName = "Metro";
    // What the operator looks at while a box stands, before answering it.
    std::function<void(const std::string& text)> onBox;

private:
    // Waits up to 3 s for the window manager to show the box as it should be.
    bool Settled(CDlgMessageBox& box) {
        if (!box.property("seenAt").isValid())
            box.setProperty("seenAt", QDateTime::currentMSecsSinceEpoch());
        std::string fault;
        const unsigned long id = box.winId();
        if (!x11_probe::IsManaged(id))
            fault = "not taken in by the window manager";
        else if (x11_probe::TransientFor(id) == 0)
            fault = "belongs to no window";
        else if (QApplication::activeWindow() != &box)
            fault = "has no focus";
        else
            for (QWidget* other : QApplication::topLevelWidgets())
                if (other != &box && other->isVisible() && Above(*other, box))
                    fault = "stands below " + other->windowTitle().toStdString();
        if (x11_probe::AsksForMinMaxButtons(id))
            fault = "has a minimise or maximise button";
        if (fault.empty())
            return true;
        if (QDateTime::currentMSecsSinceEpoch() - box.property("seenAt").toLongLong() < 3000)
            return false;
        faults.push_back("\"" + box.GetMessage() + "\" " + fault);
        return true;
    }

    QTimer m_timer;
};

} // namespace program_test
