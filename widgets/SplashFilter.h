#pragma once

#include <QObject>
#include <QPointer>

class CWndSplash;
class QWidget;

// The application's hold on the splash: whether it is to be shown (the command line decides),
// the one splash window, and the application-wide event filter through which the operator's
// first key press or click closes it. The application object owns one and installs it.
class CSplashFilter : public QObject {
    Q_OBJECT
public:
    explicit CSplashFilter(QObject* parent = nullptr) : QObject(parent) {}

    void EnableSplashScreen(bool on) { m_enabled = on; }
    // Shows the splash over the main window unless it is switched off or already showing.
    void ShowSplashScreen(QWidget* mainWindow);
    CWndSplash* Splash() const { return m_splash; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How long the splash waits for the window server to map it before it paints.
    static constexpr int kMapWaitMs = 300;

    bool m_enabled = false;
    QPointer<CWndSplash> m_splash;
};
