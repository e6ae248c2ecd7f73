#pragma once

#include <optional>
#include <string>

class CEquipmentMgr;
class CEquipmentUi;

// What the Equipment Manager's buttons do to the equipment: connect or disconnect the selected
// type (first letting go of the other devices of its kind), reset it, and remember whether it is
// reconnected at start-up. Each action gives the text the dialog's status line shows.
class CEquipmentActions {
public:
    // ui receives the status-bar texts; null drops them.
    CEquipmentActions(CEquipmentMgr& mgr, CEquipmentUi* ui) : m_mgr(mgr), m_ui(ui) {}

    // Disconnects a connected type, else connects it on the port named by portText (serial
    // types only). A port text that names no port is told to the operator in a box and nothing
    // changes; then there is no result.
    std::optional<std::string> ConnectOrDisconnect(int type, const std::string& portText);
    std::string Reset(int type);
    // Checked: a connected type is reconnected on its port at the next start; unchecked: not.
    void SetConnectOnStartup(int type, bool on);

    static constexpr const char* kConnecting = "Orvane is connecting...";
    static constexpr const char* kDisconnecting = "Orvane is disconnecting...";
    static constexpr const char* kResetting = "Orvane is resetting the selected equipment...";
    static constexpr const char* kRenishawNotice = "The Renishaw laser is only supported under Orvane\nfor "
                                                   "Windows NT (see version info under about box).";

private:
    std::string Disconnect(int type);
    // The other types that share the type's slot, disconnected and not reconnected at start-up.
    void ReleaseOthersOfKind(int type);
    std::string Outcome(bool ok);

    CEquipmentMgr& m_mgr;
    CEquipmentUi* m_ui;
};
