#pragma once

#include "cmm/kavor/ProtocolKavor.h"

#include <memory>
#include <string>

// The driver of the Kavor CMM controller on the network: the serial driver's command language
// and operations over a TCP/IP link to the controller's address. It recognises IPC controllers,
// whose X and Y axes are exchanged, and keeps their maximum speeds and accelerations. The
// distributed controller's driver builds on its link handling.
class CProtocolKavorTcpip : public CProtocolKavor {
public:
    // The port number with which Connect uses the stored controller address without asking.
    static constexpr unsigned kStoredAddressPort = 10;
    // The example address of the address prompt.
    static constexpr const char* kExampleAddress = "192.168.0.10";

    CProtocolKavorTcpip();
    ~CProtocolKavorTcpip() override;

    // The controller's address is the stored one (port number 10) or the operator's entry.
    enCMMStatus Connect(unsigned port) override;
    enCMMStatus Disconnect() override;

protected:
    // For a dialect over the same link with an engine of its own.
    explicit CProtocolKavorTcpip(std::unique_ptr<CKavorEngine> engine);

    // The address to connect to: for port number 10 the stored one, else what the operator types
    // (offered: the stored address, or fallback when none is stored), which is then stored. False
    // when the operator cancels or types nothing, or the address is no IP address or host name.
    bool ControllerAddress(unsigned port, const std::string& fallback, std::string& address);
    // Connects the link to the controller kind's port at the address, keeps the port number,
    // waits settleMs and switches the controller to normal communication. False, with the link's
    // sentence in the error list and the driver unconnected, when any of it fails.
    bool OpenLink(unsigned port, const std::string& address, const std::string& kind, unsigned settleMs);
    // Closes and deletes the link; the driver is unconnected.
    void CloseLink();

    // The TCP port of the controller; 0 means the standard one of the controller kind. Only a
    // test sets it, to reach its own listener.
    unsigned m_tcpPort = 0;
};
