/*
 * Carries out the Equipment Manager's actions on CEquipmentMgr. The types fall into three kinds,
 * CMM, laser and level. Connecting a type first disconnects every other type of its kind and
 * clears those types' stored ports, so only one type of each kind is active. The stored port is
 * the start-up setting: 0 means that the type is not reconnected. Each action returns the
 * manager's latest status on success or its latest errors on failure, for the dialog's status
 * line.
 */
#include "equipment/ui/EquipmentActions.h"

#include "equipment/EquipmentMgr.h"
#include "equipment/EquipmentTable.h"
#include "equipment/EquipmentUi.h"
#include "equipment/ui/EquipmentPortText.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Only one of these CMM types can be connected at a time.
constexpr int kCmmTypes[] = {EQUIP_KAVOR_RS232,    EQUIP_KAVOR_TCPIP, EQUIP_DISTRIBUTED_TCPIP,
                             EQUIP_BRENMOOR_RS232, EQUIP_VENTRIX_COM, EQUIP_OFFLINE_CMM};
// The 6-D and the 1-D lasers exclude each other: one laser measures at a time.
constexpr int kLaserTypes[] = {EQUIP_API6D_RS232,  EQUIP_HP_RS232,      EQUIP_RENISHAW_PC10,
                               EQUIP_HP_USB,       EQUIP_OFFLINE_LASER, EQUIP_RENISHAW_PCM10,
                               EQUIP_RENISHAW_USB, EQUIP_HP5530_USB};
constexpr int kLevelTypes[] = {EQUIP_FEDERAL_RS232, EQUIP_MANUAL_LEVEL, EQUIP_WYLER_RS232};

// Linear search over one of the kind tables.
template <size_t N> bool Contains(const int (&types)[N], int type) {
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

} // namespace

// Picks the manager's status text or its error text, according to how the action went.
std::string CEquipmentActions::Outcome(bool ok) {
    return ok ? m_mgr.GetLatestStatus() : m_mgr.GetLatestErrors();
}

std::string CEquipmentActions::Disconnect(int type) {
    // The stored port is cleared before disconnecting, so the type is not reconnected at start-up
    // even when the disconnect fails.
    CEquipmentMgr::SetStoredPort(type, 0);
    if (!m_mgr.Disconnect(type))
        return m_mgr.GetLatestErrors();
    // Let the device settle before its status is read back.
    fw::Context().clock->SleepMs(800);
    const std::string status = m_mgr.GetLatestStatus();
    const enEquipCategory category = EquipTypeInfoOf(type).category;
    // Only 1-D lasers and levels pass their status to the status bar, and only when a ui was
    // given.
    if (m_ui && (category == EQUIP_CATEGORY_LASER_1D || category == EQUIP_CATEGORY_LEVEL))
        m_ui->SetStatusTextByDevice(type, status);
    return status;
}

void CEquipmentActions::ReleaseOthersOfKind(int type) {
    auto release = [&](const auto& kind) {
        // A type that is in none of the tables releases nothing.
        if (!Contains(kind, type))
            return;
        for (int other : kind) {
            if (other == type)
                continue;
            // Others of the kind that are not connected still lose their stored port, so none of
            // them comes back at start-up beside the new type.
            if (m_mgr.IsConnected(other))
                m_mgr.Disconnect(other);
            CEquipmentMgr::SetStoredPort(other, 0);
        }
    };
    release(kCmmTypes);
    release(kLaserTypes);
    release(kLevelTypes);
    // What the released devices reported is not this action's outcome.
    m_mgr.GetLatestErrors();
    m_mgr.GetLatestStatus();
}

std::optional<std::string> CEquipmentActions::ConnectOrDisconnect(int type, const std::string& portText) {
    // Connect is a toggle: a connected type is disconnected, whatever the port text says.
    if (m_mgr.IsConnected(type))
        return Disconnect(type);
    if (type == EQUIP_RENISHAW_PC10) {
        fw::MessageBox(kRenishawNotice, fw::MB_OK | fw::MB_ICONINFORMATION);
        return std::nullopt;
    }
    // Types that are not on a serial port are initialized with port 1 and never look at the port
    // text.
    unsigned port = 1;
    if (CEquipmentMgr::GetHWConnection(type) == HW_CONNECTION_RS232) {
        const CEquipmentPortText::Result parsed = CEquipmentPortText::Parse(portText);
        if (!parsed.message.empty()) {
            fw::MessageBox(parsed.message, fw::MB_OK);
            return std::nullopt;
        }
        port = parsed.port;
    }
    ReleaseOthersOfKind(type);
    // Only a return of 1 from InitializeEquipment counts as success.
    return Outcome(m_mgr.InitializeEquipment(type, port) == 1);
}

std::string CEquipmentActions::Reset(int type) {
    return Outcome(m_mgr.ResetEquipment(type) != 0);
}

void CEquipmentActions::SetConnectOnStartup(int type, bool on) {
    unsigned port = 0;
    // Checked and connected stores the connected port, for example 4 for COM4. Unchecked, or not
    // connected, stores 0.
    if (on && (port = m_mgr.IsConnected(type)) != 0 && type == EQUIP_KAVOR_TCPIP)
        port = 10; // the TCP/IP controller then connects to its stored address
    CEquipmentMgr::SetStoredPort(type, port);
}
