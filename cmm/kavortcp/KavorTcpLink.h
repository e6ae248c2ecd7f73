#pragma once

#include "cmm/kavor/KavorLink.h"
#include "cmm/tcp/Tcpip.h"

#include <memory>

// The TCP/IP line as the Kavor command engine uses it: one line of what the controller sent per
// receive, commands sent as they are or with "\r\n". Only a socket error is a lost link
// (CMM_COMM_ERROR, with the socket's sentence); a reply that did not come in time is not
// (CMM_COMM_WARNING): the line is still connected.
class CKavorTcpLink : public CKavorLink {
public:
    // The codes of Receive, SendByte and SendLine besides 0.
    static constexpr int kTimedOut = 1;
    static constexpr int kSocketError = 2;

    // Takes a connected socket.
    explicit CKavorTcpLink(std::unique_ptr<CTcpip> socket);
    ~CKavorTcpLink() override;

    bool HasData() override;
    int Receive(std::string& text) override;
    int SendByte(char byte) override;
    int SendLine(const std::string& text) override;
    enCMMStatus Failure(int code, std::string& text) override;
    bool IsLost(int code) override;
    void regWndNotify(fw::MessageSink* window) override;

private:
    std::unique_ptr<CTcpip> m_socket;
};
