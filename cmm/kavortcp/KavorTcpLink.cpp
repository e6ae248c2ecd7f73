/*
 * Adapts a connected CTcpip socket to the Kavor engine's link: each call forwards to the socket
 * and maps its result onto 0, kTimedOut or kSocketError. Failure turns such a code into a message
 * and a status, so only a socket error counts as a lost link.
 */
#include "cmm/kavortcp/KavorTcpLink.h"

CKavorTcpLink::CKavorTcpLink(std::unique_ptr<CTcpip> socket) : m_socket(std::move(socket)) {}

CKavorTcpLink::~CKavorTcpLink() = default;

bool CKavorTcpLink::HasData() {
    return m_socket->HasData() != 0;
}

int CKavorTcpLink::Receive(std::string& text) {
    const int rc = m_socket->GetReceiveBuffer(text);
    // A positive socket result gives 0, zero gives kTimedOut and a negative one kSocketError;
    // Failure then reports kTimedOut as "Timeout" with CMM_COMM_WARNING.
    return rc > 0 ? 0 : rc == 0 ? kTimedOut : kSocketError;
}

int CKavorTcpLink::SendByte(char byte) {
    return m_socket->Send(std::string(1, byte)) ? 0 : kSocketError;
}

int CKavorTcpLink::SendLine(const std::string& text) {
    return m_socket->Send(text + "\r\n") ? 0 : kSocketError;
}

enCMMStatus CKavorTcpLink::Failure(int code, std::string& text) {
    text = code == kTimedOut ? std::string("Timeout") : m_socket->GetLastError();
    return IsLost(code) ? CMM_COMM_ERROR : CMM_COMM_WARNING;
}

bool CKavorTcpLink::IsLost(int code) {
    return code != kTimedOut;
}

void CKavorTcpLink::regWndNotify(fw::MessageSink* window) {
    m_socket->regWndNotify(window);
}
