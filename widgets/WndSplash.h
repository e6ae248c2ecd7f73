#pragma once

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The splash picture shown over the main window while the program starts. It goes away by itself
// after five seconds, or at the operator's first key press or click, which it swallows.
class CWndSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMs = 5000;

    // A splash owned by the main window, centred over it; showMs 0 keeps it up until it is hidden.
    explicit CWndSplash(QWidget* owner, int showMs = kShowMs);

    // For every event of the application while the splash shows: a key press or a mouse-button
    // press hides it; answers true when the event is to be swallowed.
    bool PreTranslateAppMessage(QEvent* event);
    // Hides and destroys the splash and repaints the main window.
    void HideSplashWindow();

    static QPixmap Picture();

signals:
    void Hidden();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_owner;
    QPixmap m_picture;
    QTimer m_timer;
};
