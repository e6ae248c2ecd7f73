#pragma once

#include "bridge/BridgeForms.h"

#include <QPointer>

#include <functional>

class frmLimits;
class frmPosition;

// The bridge's forms as Qt windows on the user-interface thread. A bridge object on another thread
// (a run's worker) has the form shown there by a queued call and, while it waits for the operator,
// serves the readings the form asks of it, so the bridge is only ever called on its own thread.
// The forms are made at their first use and then only hidden and shown again.
class QtBridgeForms : public BridgeForms {
public:
    QtBridgeForms() = default;
    ~QtBridgeForms() override;

    bool AskParameters(BridgeAccess& bridge, fw::SettingsStore& settings, std::string& error) override;
    int32_t GuideTo(BridgeAccess& bridge, double x, double y, double z, std::string& error) override;
    void ProcessMessages() override;

private:
    // Runs the form's part on the user-interface thread; false with error when there is none.
    bool OnUiThread(BridgeAccess& bridge, const std::function<void()>& work, std::string& error);

    QPointer<frmLimits> m_limits;
    QPointer<frmPosition> m_position;
};
