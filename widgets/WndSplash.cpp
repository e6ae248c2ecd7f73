/*
 * A frameless splash sized to its picture and centred over its owner or the screen. It goes away
 * on its timer or on the first key or mouse-button press that the application's event filter hands
 * to PreTranslateAppMessage. HideSplashWindow stops the timer, hides, signals Hidden, repaints the
 * owner and closes, which deletes the widget.
 */
#include "widgets/WndSplash.h"

#include "framework/qt/PngPicture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

CWndSplash::CWndSplash(QWidget* owner, int showMs)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint), m_owner(owner), m_picture(Picture()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(m_picture.size());
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // Centred on the owner's frame while it shows, else on the screen's free area, else on the
    // widget's own rectangle.
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                       : screen                    ? screen->availableGeometry()
                                                   : QRect(QPoint(), size());
    move(area.center() - rect().center());
    if (showMs > 0) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &CWndSplash::HideSplashWindow);
        m_timer.start(showMs);
    }
}

QPixmap CWndSplash::Picture() {
    return fw::qt::PngPicture(":/controls/Splash.png");
}

bool CWndSplash::PreTranslateAppMessage(QEvent* event) {
    if (!isVisible())
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken as the splash's own key so that no menu shortcut fires; the key press follows.
        event->accept();
        return true;
    case QEvent::KeyPress:
        HideSplashWindow();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // Other buttons pass through to the application.
        if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton)
            return false;
        HideSplashWindow();
        return true;
    }
    default:
        return false;
    }
}

void CWndSplash::HideSplashWindow() {
    m_timer.stop();
    hide();
    // Hidden goes out before close, so listeners drop their pointer while the widget still exists.
    emit Hidden();
    if (m_owner)
        m_owner->update();
    close();
}

void CWndSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}
