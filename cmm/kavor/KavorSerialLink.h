#pragma once

#include "cmm/kavor/KavorLink.h"

#include <memory>

class RS232;

// The RS-232 line to a Kavor controller: lines ended by "\r\n" read with the time limit of the
// controller's protocol, commands written with their terminator, the port's own error texts.
class CKavorSerialLink : public CKavorLink {
public:
    static constexpr long kLineTimeoutMs = 700;
    static constexpr unsigned kMaxLineLength = 250;

    // Takes an open port (error status 0).
    explicit CKavorSerialLink(std::unique_ptr<RS232> port);
    ~CKavorSerialLink() override;

    bool HasData() override;
    int Receive(std::string& text) override;
    int SendByte(char byte) override;
    int SendLine(const std::string& text) override;
    enCMMStatus Failure(int code, std::string& text) override;
    bool IsLost(int code) override;
    void regWndNotify(fw::MessageSink* window) override;

private:
    std::unique_ptr<RS232> m_port;
};
