/*
 * Shows the bridge's two dialogs on the Qt user-interface thread. Work is run directly on that
 * thread. From any other thread it is queued to the application object, and the bridge's
 * ServeUntil runs until a shared flag reports that the work is finished. Each dialog is created on
 * its first use and reused afterwards.
 */
#include "bridge/ui/QtBridgeForms.h"

#include "bridge/ui/FrmLimits.h"
#include "bridge/ui/FrmPosition.h"

#include <QApplication>
#include <QThread>

#include <atomic>

QtBridgeForms::~QtBridgeForms() {
    // The forms belong to the user-interface thread, which may not be this one.
    if (m_limits)
        m_limits->deleteLater();
    if (m_position)
        m_position->deleteLater();
}

bool QtBridgeForms::OnUiThread(BridgeAccess& bridge, const std::function<void()>& work, std::string& error) {
    QCoreApplication* app = QCoreApplication::instance();
    // A QCoreApplication without QApplication can show no widgets, so that case fails with a
    // message.
    if (!qobject_cast<QApplication*>(app)) {
        error = "The bridge's forms cannot be shown: the program has no windows";
        return false;
    }
    if (QThread::currentThread() == app->thread()) {
        work();
        return true;
    }
    // work and done are captured by reference. ServeUntil watches done, which the queued call sets
    // only after work, including the dialog's exec, has returned.
    std::atomic<bool> done{false};
    bridge.ServeUntil(
        [&] {
            QMetaObject::invokeMethod(
                app,
                [&] {
                    work();
                    done = true;
                },
                Qt::QueuedConnection);
        },
        done);
    return true;
}

bool QtBridgeForms::AskParameters(BridgeAccess& bridge, fw::SettingsStore& settings, std::string& error) {
    bool ok = false;
    const bool shown = OnUiThread(
        bridge,
        [&] {
            if (!m_limits)
                m_limits = new frmLimits();
            m_limits->Load(&bridge, settings);
            m_limits->exec();
            ok = m_limits->IsOK();
        },
        error);
    return shown && ok;
}

int32_t QtBridgeForms::GuideTo(BridgeAccess& bridge, double x, double y, double z, std::string& error) {
    // The codes are 2 when no form could run or reading failed, 0 when at the target or confirmed,
    // and 5 when the operator cancels.
    int32_t result = 2;
    const bool shown = OnUiThread(
        bridge,
        [&] {
            if (!m_position)
                m_position = new frmPosition();
            if (m_position->Setup(&bridge, {x, y, z}, error)) {
                result = 0;
                return;
            }
            // A read error leaves result at 2 and does not show the dialog.
            if (!error.empty())
                return;
            m_position->exec();
            result = m_position->IsOK() ? 0 : 5;
        },
        error);
    return shown ? result : 2;
}

void QtBridgeForms::ProcessMessages() {
    QCoreApplication* app = QCoreApplication::instance();
    // Events are processed only on the application's thread; elsewhere the call does nothing.
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents();
}
