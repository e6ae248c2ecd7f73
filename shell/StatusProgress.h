#pragma once

#include "framework/qt/ProgressBar.h"

#include <memory>

class QObject;
class QProgressBar;
class QStatusBar;

// The progress bar at the right of the main window's status bar: hidden until long work (a run, a
// map computation, an export, a print) begins, then filled as it goes on. While a file dialog of
// the work is open the bar steps aside: nothing goes on until the operator has chosen.
class CStatusProgress : public fw::qt::ProgressBar {
public:
    explicit CStatusProgress(QStatusBar& bar);
    ~CStatusProgress() override;

    void Begin(int total) override;
    void Step(int done) override;
    void End() override;
    // The length of work begun with an unknown one, once it is known (a run's first step says it).
    void SetTotal(int total);

    bool Shown() const;
    int Value() const;
    int Maximum() const;

private:
    QProgressBar* m_bar;
    int m_depth = 0; // nested work keeps the bar of the outermost
    // Watches the file dialogs that open while work goes on.
    std::unique_ptr<QObject> m_dialogWatch;
};
