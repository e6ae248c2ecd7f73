#pragma once

#include "framework/qt/ProgressBar.h"

class QProgressBar;
class QStatusBar;

// The progress bar at the right of the main window's status bar: hidden until long work (a run, a
// map computation, an export, a print) begins, then filled as it goes on.
class CStatusProgress : public fw::qt::ProgressBar {
public:
    explicit CStatusProgress(QStatusBar& bar);

    void Begin(int total) override;
    void Step(int done) override;
    void End() override;

    bool Shown() const;
    int Value() const;
    int Maximum() const;

private:
    QProgressBar* m_bar;
    int m_depth = 0; // nested work keeps the bar of the outermost
};
