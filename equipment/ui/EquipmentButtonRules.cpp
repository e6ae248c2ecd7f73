/*
 * Works out how the Equipment Manager's port box, Connect button, start-up box and Reset button
 * look for the selected type, from whether the manager has it connected, whether it uses a serial
 * port and whether a start-up port is stored. The dialog applies the returned state as it stands.
 */
#include "equipment/ui/EquipmentButtonRules.h"

#include "equipment/EquipmentMgr.h"
#include "equipment/EquipmentTable.h"
#include "framework/core/Format.h"

namespace {

// What the disabled port box shows for a device that is not on a serial port.
const char* DriverName(enHWConnection connection) {
    // Connection kinds that are not listed leave the port box empty.
    switch (connection) {
    case HW_CONNECTION_ISA:
        return "WINDRV32";
    case HW_CONNECTION_USB:
        return "USBDRV";
    case HW_CONNECTION_PCM:
        return "PCMDRV";
    case HW_CONNECTION_TCPIP:
        return "TCPIP";
    case HW_CONNECTION_COM_SERVER:
        return "Ventrix";
    case HW_CONNECTION_MANUAL:
        return "MANUAL";
    default:
        return "";
    }
}

} // namespace

CEquipmentButtonRules::State CEquipmentButtonRules::Of(const CEquipmentMgr& mgr, int type) {
    State s;
    // A category, nothing selected or a type without a category leaves every control disabled and
    // only sets the label.
    if (type <= 0 || EquipTypeInfoOf(type).category == EQUIP_CATEGORY_NONE) {
        s.portLabel = "Port:";
        return s;
    }
    const bool rs232 = CEquipmentMgr::GetHWConnection(type) == HW_CONNECTION_RS232;
    // IsConnected gives the port in use, or 0 when the type is not connected.
    if (const unsigned port = mgr.IsConnected(type)) {
        if (rs232) {
            s.portLabel = "Uses Port:";
            s.portText = fw::Format("COM%u", port);
        }
        s.connectText = "Disconnect";
        s.startupEnabled = true;
        s.resetEnabled = true;
    } else {
        if (rs232) {
            s.portLabel = "Free Port(s):";
            s.portText = kSelectPort;
            s.portEnabled = true;
        } else {
            // A type that is not connected and not on a serial port shows its driver name in the
            // disabled port box.
            s.portText = DriverName(CEquipmentMgr::GetHWConnection(type));
        }
        s.connectText = "Connect";
    }
    s.connectEnabled = true;
    s.startupChecked = CEquipmentMgr::GetStoredPort(type) != 0;
    // The start-up box stays enabled while it is checked, so a type that is not connected but has
    // a stored port can still be unchecked.
    s.startupEnabled = s.startupEnabled || s.startupChecked;
    return s;
}
