#include "cmm/kavor/KavorSerialLink.h"

#include "cmm/SerialLineCheck.h"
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
    // A line that hung up is as quiet as a controller that is slow to answer.
    if (rc == RS232_TIMEOUT)
        if (const int gone = CSerialLineCheck::Gone(*m_port))
            return gone;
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

bool CKavorSerialLink::IsLost(int code) {
    // A negative error status is final: the port is broken, not merely slow.
    return CSerialLineCheck::IsGoneCode(code) || CSerialLineCheck::IsGoneCode(m_port->ErrorStatus());
}

void CKavorSerialLink::regWndNotify(fw::MessageSink* window) {
    m_port->regWndNotify(window);
}
