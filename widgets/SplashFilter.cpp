#include "widgets/SplashFilter.h"

#include "widgets/WndSplash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>

void CSplashFilter::ShowSplashScreen(QWidget* mainWindow) {
    if (!m_enabled || m_splash)
        return;
    m_splash = new CWndSplash(mainWindow);
    // Once hidden it no longer counts, even before it is deleted.
    connect(m_splash, &CWndSplash::Hidden, this, [this] { m_splash = nullptr; });
    m_splash->show();
    // A window server maps the window a moment after show(); a paint before that is lost and the
    // splash would stand as an empty box until the event loop came round to it.
    QElapsedTimer waited;
    waited.start();
    while (m_splash && !(m_splash->windowHandle() && m_splash->windowHandle()->isExposed()) &&
           waited.elapsed() < kMapWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    if (m_splash)
        m_splash->repaint();
}

bool CSplashFilter::eventFilter(QObject* watched, QEvent* event) {
    if (m_splash && m_splash->PreTranslateAppMessage(event))
        return true;
    return QObject::eventFilter(watched, event);
}
