#pragma once

#include "devices/serial/RS232.h"
#include "devices/serial/Settings.h"

#include <memory>
#include <string>

namespace fw {
class MessageSink;
}

// The serial line of an instrument driver (the HP laser's converter, the levels, the probe
// amplifier): opens the port with the driver's line settings and carries the short text
// commands and timed replies their protocols are made of. A driver owns at most one line.
class CSerialLink {
public:
    virtual ~CSerialLink();

    // The nine line settings in the order the serial layer takes them.
    static Settings LineSettings(long baudRate, char parity, int wordLength, int stopBits, int dtr, int rts,
                                 int xonXoff, int rtsCts, int dtrDsr);

    // The interface-string template of the serial drivers.
    static constexpr const char* kSupportedInterfaces = "RS232:COM=#";

protected:
    CSerialLink() = default;

    // The serial drivers' reading of an interface string: any kind is accepted (with no port),
    // an "RS232" string must name its port ("COM=n", n above 0), which the line then opens.
    int ParseSerialInterface(const std::string& hw, std::string& kind);
    // Whether the string lets Connect open a line: 1, the parse code, or -12 for another kind.
    int CheckConnectInterface(const std::string& hw);

    // Opens the port of the last interface string parsed; true when it is ready. Otherwise the
    // port is released again and comError holds "COM Error: " with the port's name of its error.
    bool OpenLine(const Settings& settings, std::string& comError);
    void CloseLine();
    bool LineOpen() const { return m_port != nullptr; }
    // The open port, or null.
    RS232* Line() const { return m_port.get(); }

    // Queues the whole text at once (no terminator, no waiting); the port's result, -98 when no
    // line is open.
    int SendText(const std::string& text);
    int SendByte(int byte);
    // Reads at most maxChars within timeoutMs, up to the terminator when one is given (it is not
    // kept). What came is in text also when the read timed out; the port's result.
    int ReceiveText(std::string& text, unsigned maxChars, long timeoutMs, const char* terminator = nullptr);
    // "COM Error: " with the port's name of the error code.
    static std::string ComError(const RS232& port, int code);
    // Hands the window for jog-box keys to the open port.
    void NotifyKeysTo(fw::MessageSink* window);

    // Makes the port; a test replaces it to see the line settings a driver asks for.
    virtual std::unique_ptr<RS232> MakePort(const std::string& portName, const Settings& settings);

private:
    std::string m_portName;
    std::unique_ptr<RS232> m_port;
};
