#pragma once

#include "devices/CMMTypes.h"

#include <string>

namespace fw {
class MessageSink;
}

// The line a Kavor controller is reached through, as the command engine uses it: the serial
// port of the RS-232 driver, or the socket of the TCP/IP drivers. A link only moves bytes; what
// they mean, the log and the error list are the engine's.
class CKavorLink {
public:
    virtual ~CKavorLink() = default;

    // True when received bytes wait to be read.
    virtual bool HasData() = 0;
    // One unit of what the controller sent (on a serial line: one line without its "\r\n", at most
    // 250 characters, within 700 ms). 0 when something was received, else a code of the link that
    // Failure explains.
    virtual int Receive(std::string& text) = 0;
    // One control byte on its own, in one attempt; 0 or a code of the link.
    virtual int SendByte(char byte) = 0;
    // One command line; the link ends it with "\r\n". 0 or a code of the link.
    virtual int SendLine(const std::string& text) = 0;
    // What a failing code of this link means for the command: the text for the error list (left
    // empty when none is to be added) and the command's result (CMM_COMM_ERROR when the link is
    // lost, CMM_COMM_WARNING for any other failure to read or write).
    virtual enCMMStatus Failure(int code, std::string& text) = 0;
    // True when a failing code means the line itself is gone (a broken port, a closed or failed
    // socket), so that no later command can get through either; false for a reply that did not
    // come in time.
    virtual bool IsLost(int code) = 0;
    // The window that the link tells of the jog-box keys it recognises.
    virtual void regWndNotify(fw::MessageSink* window) = 0;
};
