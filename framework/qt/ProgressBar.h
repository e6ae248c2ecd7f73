#pragma once

namespace fw::qt {

// Where long work shows how far it has come: the main window's status bar.
class ProgressBar {
public:
    virtual ~ProgressBar() = default;
    // total 0: work of unknown length (the bar only shows that it goes on).
    virtual void Begin(int total) = 0;
    virtual void Step(int done) = 0;
    virtual void End() = 0;
};

} // namespace fw::qt
