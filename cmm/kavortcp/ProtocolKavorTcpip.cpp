/*
 * Connects the Kavor driver over TCP/IP. Connect takes an address (stored or typed), and OpenLink
 * hands a socket link to the engine and switches the controller to normal communication. Connect
 * then checks the status and asks the controller type, and for an IPC controller initialises it
 * and caches its maximum accelerations and speeds. Any failure after the link is attached goes
 * through CloseLink, so the engine is left without a link. Disconnect switches back to echo
 * communication before detaching.
 */
#include "cmm/kavortcp/ProtocolKavorTcpip.h"

#include "app/AppData.h"
#include "cmm/kavor/KavorText.h"
#include "cmm/kavortcp/KavorTcpLink.h"
#include "cmm/tcp/Tcpip.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/Prompt.h"

#include <cctype>

using kavor::StartsWith;
using kavor::Trim;

namespace {

// The controller needs this long after the connection before it takes the first byte.
constexpr unsigned kSettleMs = 3000;
// Pause between switching to normal communication and the first status request; kDisconnectMs is
// the wait after the echo byte before the link is detached.
constexpr unsigned kStatusDelayMs = 200;
constexpr unsigned kDisconnectMs = 1000;

std::string Control(char byte) {
    return std::string(1, byte);
}

void SleepMs(unsigned ms) {
    fw::Context().clock->SleepMs(ms);
}

// The address as it may appear in a message: control characters shown as '?'.
std::string Printable(const std::string& text) {
    std::string shown = text;
    for (char& c : shown)
        if (std::iscntrl(static_cast<unsigned char>(c)))
            c = '?';
    return shown;
}

} // namespace

CProtocolKavorTcpip::CProtocolKavorTcpip() : CProtocolKavor() {}

CProtocolKavorTcpip::CProtocolKavorTcpip(std::unique_ptr<CKavorEngine> engine)
    : CProtocolKavor(std::move(engine)) {}

CProtocolKavorTcpip::~CProtocolKavorTcpip() {
    // The qualified call runs this class's Disconnect.
    if (m_engine->IsOpen())
        CProtocolKavorTcpip::Disconnect();
}

bool CProtocolKavorTcpip::ControllerAddress(unsigned port, const std::string& fallback,
                                            std::string& address) {
    CAppData* settings = fw::Context().appData;
    // Without a settings object the stored address is empty, so the prompt offers fallback and a
    // typed entry is not stored.
    const std::string stored = settings ? settings->GetTcpipAddress() : std::string();
    if (port == kStoredAddressPort) {
        address = stored;
    } else {
        // The prompt starts with the stored address, or fallback when none is stored; Connect
        // passes an empty fallback.
        std::string entry = stored.empty() ? fallback : stored;
        const std::string question =
            fw::Format("Enter the IP Address of the controller\ni.e. %s", kExampleAddress);
        if (!fw::Context().prompt->Input(question, entry))
            return false;
        entry = Trim(entry);
        // An entry of only blanks is treated like a cancelled prompt.
        if (entry.empty())
            return false;
        address = entry;
    }
    // The address goes to the resolver and the connection only; anything else is refused, and a
    // refused entry is not stored.
    if (!CTcpip::IsValidAddress(address)) {
        AddError(fw::Format("The controller address \"%s\" is not an IP address or a host name.",
                            Printable(address).c_str()));
        return false;
    }
    // Only a typed address is stored; port 10 reuses the stored one unchanged.
    if (port != kStoredAddressPort && settings)
        settings->SetTcpipAddress(address);
    return true;
}

bool CProtocolKavorTcpip::OpenLink(unsigned port, const std::string& address, const std::string& kind,
                                   unsigned settleMs) {
    auto socket = std::make_unique<CTcpip>();
    const int connected =
        m_tcpPort ? socket->ConnectToPort(address, m_tcpPort) : socket->Connect(address, kind);
    if (!connected) {
        AddError(socket->GetLastError());
        return false;
    }
    // From here the engine owns the socket, so every later failure must call CloseLink.
    m_engine->Attach(std::make_unique<CKavorTcpLink>(std::move(socket)));
    m_connectedPort = port;
    SleepMs(settleMs);
    CKavorLink* link = m_engine->Link();
    if (const int rc = link->SendByte(CKavorEngine::kNormalCommunication); rc != 0) {
        std::string text;
        // Only the message of Failure is used; its status is dropped because the connect fails
        // anyway.
        link->Failure(rc, text);
        AddError(text);
        CloseLink();
        return false;
    }
    return true;
}

void CProtocolKavorTcpip::CloseLink() {
    m_engine->Detach();
    m_connectedPort = 0;
}

enCMMStatus CProtocolKavorTcpip::Connect(unsigned port) {
    // A second Connect first closes the old link.
    if (m_engine->IsOpen())
        Disconnect();
    std::string address;
    if (!ControllerAddress(port, std::string(), address))
        return CMM_OFFLINE;
    if (!OpenLink(port, address, std::string(), kSettleMs))
        return CMM_OFFLINE;
    SleepMs(kStatusDelayMs);
    // GetStatus(1) is the status check with reset on error; anything but CMM_READY ends the
    // connect.
    if (GetStatus(1) != CMM_READY) {
        AddError("Failed to get a response to a get status request");
        CloseLink();
        return CMM_OFFLINE;
    }
    // The normal-communication byte sent in OpenLink is logged only once the controller has
    // answered.
    AddCommLog(Control(CKavorEngine::kNormalCommunication), "<< ");

    std::string reply;
    Command("CMMTYP", reply, 1, 1, 0, 1000);
    // A reply such as "CMMTYP IPC ..." sets m_ipc, which from then on swaps X and Y on the wire.
    if (StartsWith(reply, "CMMTYP") && reply.find("IPC") != std::string::npos) {
        m_ipc = 1;
        std::string autoZero;
        Command("SHOW AUTZER", autoZero, 1, 1, 0, 0);
        Command("INITCM", reply, 1, 1, 0, 9000);
        // AUTZER is enabled again only when the reply read before INITCM contained "ENABLED".
        if (autoZero.find("ENABLED") != std::string::npos)
            Command("ENABLE AUTZER", reply, 1, 1, 0, 0);
        // With m_ipc already set, these calls fill m_maxAccel and m_maxVel for later queries on an
        // IPC controller.
        float* a = m_maxAccel;
        if (GetMaxAccel(a[0], a[1], a[2], a[3], a[4], a[5]) != CMM_READY) {
            AddError("Failed to get the Maximum Accelerations");
            CloseLink();
            return CMM_OFFLINE;
        }
        float* v = m_maxVel;
        if (GetMaxVel(v[0], v[1], v[2], v[3], v[4], v[5]) != CMM_READY) {
            AddError("Failed to get the Maximum Velocities");
            CloseLink();
            return CMM_OFFLINE;
        }
    }
    // The status of UpdateSensorID does not change the result.
    UpdateSensorID();
    return CMM_ONLINE;
}

enCMMStatus CProtocolKavorTcpip::Disconnect() {
    // Disconnect always returns CMM_OFFLINE and clears the port and version, even without an open
    // link.
    if (m_engine->IsOpen()) {
        m_engine->Link()->SendByte(CKavorEngine::kEchoCommunication);
        AddCommLog(Control(CKavorEngine::kEchoCommunication), "<< ");
        SleepMs(kDisconnectMs);
        m_engine->Detach();
    }
    m_connectedPort = 0;
    m_version.clear();
    return CMM_OFFLINE;
}
