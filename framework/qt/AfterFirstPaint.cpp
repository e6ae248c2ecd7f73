#include "framework/qt/AfterFirstPaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace fw::qt {

namespace {

// Lives on the window, so it goes with it; watches the window's expose events.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> work, int waitMs)
        : QObject(&window), m_window(window.windowHandle()), m_work(std::move(work)) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { Run(); });
        if (m_window)
            m_window->installEventFilter(this);
        if (!m_window || m_window->isExposed()) {
            Due(0);
            return;
        }
        Due(waitMs);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window paints while it handles the event; the work follows on the next turn.
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
            Due(0);
        return false;
    }

private:
    void Due(int ms) { m_timer.start(ms); }
    void Run() {
        if (m_window)
            m_window->removeEventFilter(this);
        const std::function<void()> work = std::move(m_work);
        deleteLater();
        if (work)
            work();
    }

    QPointer<QWindow> m_window;
    std::function<void()> m_work;
    QTimer m_timer;
};

} // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> work, int waitMs) {
    new FirstPaintWatch(window, std::move(work), waitMs);
}

} // namespace fw::qt
