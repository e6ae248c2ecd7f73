#include "cmm/kavor/KavorSerialLink.h"

#include "devices/serial/RS232.h"

CKavorSerialLink::CKavorSerialLink(std::unique_ptr<RS232> port) : m_port(std::move(port)) {}

CKavorSerialLink::~CKavorSerialLink() = default;

bool CKavorSerialLink::HasData() {
    return m_port->RXSpaceUsed() > 0;
}

int CKavorSerialLink::Receive(std::string& text) {
    char line[kMaxLineLength + 1];
    const int rc = m_port->Read(line, sizeof line, kLineTimeoutMs, "\r\n");
    text.assign(line, m_port->ByteCount());
    return rc;
}

int CKavorSerialLink::SendByte(char byte) {
    return m_port->Write(static_cast<unsigned char>(byte), 0);
}

int CKavorSerialLink::SendLine(const std::string& text) {
    return m_port->Write(text.data(), unsigned(text.size()), kLineTimeoutMs, "\r\n");
}

enCMMStatus CKavorSerialLink::Failure(int code, std::string& text) {
    text = m_port->ErrorName(code);
    return IsLost(code) ? CMM_COMM_ERROR : CMM_COMM_WARNING;
}

bool CKavorSerialLink::IsLost(int) {
    // A negative error status is final: the port is broken, not merely slow.
    const int status = m_port->ErrorStatus();
    return status >= -200 && status <= -101;
}

void CKavorSerialLink::regWndNotify(fw::MessageSink* window) {
    m_port->regWndNotify(window);
}
