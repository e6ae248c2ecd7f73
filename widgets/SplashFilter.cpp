#include "widgets/SplashFilter.h"

#include "widgets/WndSplash.h"

void CSplashFilter::ShowSplashScreen(QWidget* mainWindow) {
    if (!m_enabled || m_splash)
        return;
    m_splash = new CWndSplash(mainWindow);
    // Once hidden it no longer counts, even before it is deleted.
    connect(m_splash, &CWndSplash::Hidden, this, [this] { m_splash = nullptr; });
    m_splash->show();
    m_splash->repaint();
}

bool CSplashFilter::eventFilter(QObject* watched, QEvent* event) {
    if (m_splash && m_splash->PreTranslateAppMessage(event))
        return true;
    return QObject::eventFilter(watched, event);
}
