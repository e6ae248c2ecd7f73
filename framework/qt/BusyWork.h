#pragma once

#include "framework/qt/BusyCursor.h"
#include "framework/qt/ProgressBar.h"

namespace fw::qt {

// Work on the user-interface thread that may take long: the busy cursor for its whole time, and,
// when a progress bar is given, the bar from its start to its end.
class BusyWork {
public:
    explicit BusyWork(ProgressBar* bar = nullptr, int total = 0) : m_bar(bar) {
        if (m_bar)
            m_bar->Begin(total);
    }
    ~BusyWork() {
        if (m_bar)
            m_bar->End();
    }
    BusyWork(const BusyWork&) = delete;
    BusyWork& operator=(const BusyWork&) = delete;

    void Step(int done) {
        if (m_bar)
            m_bar->Step(done);
    }

private:
    BusyCursor m_cursor;
    ProgressBar* m_bar;
};

} // namespace fw::qt
