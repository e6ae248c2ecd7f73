#pragma once

#include "bridge/BridgeAccess.h"

#include <string>

namespace fw {
class SettingsStore;
}

// The bridge's two forms as the bridge object uses them: the parameter form that collects the
// machine data into the bridge's settings, and the positioning form that guides the operator of
// a manual machine to a target. Each returns when the operator has finished with it.
class BridgeForms {
public:
    virtual ~BridgeForms() = default;

    // True when the operator confirmed the parameters (they are then written to the settings);
    // false on cancel, or with a reason in error when the form could not be shown.
    virtual bool AskParameters(BridgeAccess& bridge, fw::SettingsStore& settings, std::string& error) = 0;
    // 0 when the machine stands at the target (within 1 mm at once, or confirmed by the operator);
    // 5 when the operator closed the form; 2 with a reason in error when it could not be set up.
    virtual int32_t GuideTo(BridgeAccess& bridge, double x, double y, double z, std::string& error) = 0;
    // Lets the windows of the bridge's thread work during a wait.
    virtual void ProcessMessages() = 0;
};
