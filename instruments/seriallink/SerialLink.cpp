/*
 * Wraps one serial port behind a small set of calls for instrument drivers. ParseSerialInterface
 * reads an interface string and keeps the port name it finds. OpenLine later opens that port with
 * the given line settings. Once a line is open, the send, receive and key-notification calls go to
 * the owned port, and each of them does nothing useful while no line is open. MakePort is the
 * single place where a port object is created, so a subclass can replace it.
 */
#include "instruments/seriallink/SerialLink.h"

#include "devices/serial/Win32Port.h"
#include "framework/core/Format.h"
#include "instruments/HWInterfaceString.h"
#include "instruments/ResultCodes.h"

#include <vector>

CSerialLink::~CSerialLink() = default;

Settings CSerialLink::LineSettings(long baudRate, char parity, int wordLength, int stopBits, int dtr, int rts,
                                   int xonXoff, int rtsCts, int dtrDsr) {
    Settings settings;
    // Settings::Adjust takes the nine values in the order they arrive here, so the factory is only
    // a named way to build a Settings value.
    settings.Adjust(baudRate, parity, wordLength, stopBits, dtr, rts, xonXoff, rtsCts, dtrDsr);
    return settings;
}

std::unique_ptr<RS232> CSerialLink::MakePort(const std::string& portName, const Settings& s) {
    // Every field of the settings goes to the port constructor separately and in the constructor's
    // order, so a reordered field would configure the wrong line property.
    return std::make_unique<Win32Port>(portName, s.BaudRate, s.Parity, s.WordLength, s.StopBits, s.Dtr, s.Rts,
                                       s.XonXoff, s.RtsCts, s.DtrDsr);
}

int CSerialLink::ParseSerialInterface(const std::string& hw, std::string& kind) {
    // The port name from the string is written into m_portName, which is the name the next
    // OpenLine uses.
    return CHWInterfaceString::ParseSerial(hw, kind, m_portName, true);
}

int CSerialLink::CheckConnectInterface(const std::string& hw) {
    std::string kind;
    // A parse failure passes its own code through unchanged, and only a parsed string is then
    // checked for its kind.
    if (const int parsed = ParseSerialInterface(hw, kind); parsed != instr::kSuccess)
        return parsed;
    return kind == "RS232" ? instr::kSuccess : instr::kErrHWInterface;
}

bool CSerialLink::OpenLine(const Settings& settings, std::string& comError) {
    // Any open line is released first, so a failed open leaves the object with no line at all.
    CloseLine();
    std::unique_ptr<RS232> port = MakePort(m_portName, settings);
    // The new port reports its state right after construction; on failure the local unique_ptr
    // destroys it when the function returns, and m_port stays null.
    if (port->ErrorStatus() != RS232_SUCCESS) {
        comError = ComError(*port, port->ErrorStatus());
        return false;
    }
    m_port = std::move(port);
    return true;
}

std::string CSerialLink::ComError(const RS232& port, int code) {
    return fw::Format("COM Error: %s", port.ErrorName(code).c_str());
}

void CSerialLink::CloseLine() {
    m_port.reset();
}

int CSerialLink::SendText(const std::string& text) {
    // With no line open, the serial timeout code is returned and nothing is written.
    if (!m_port)
        return RS232_TIMEOUT;
    return m_port->Write(text.c_str(), unsigned(text.size()), 0);
}

int CSerialLink::SendByte(int byte) {
    if (!m_port)
        return RS232_TIMEOUT;
    return m_port->Write(byte, 0);
}

int CSerialLink::ReceiveText(std::string& text, unsigned maxChars, long timeoutMs, const char* terminator) {
    text.clear();
    if (!m_port)
        return RS232_TIMEOUT;
    // The buffer holds one extra zeroed byte, so a read of maxChars still ends in a zero; a
    // maxChars of 0 gives a one-byte buffer.
    std::vector<char> buffer(maxChars + 1, '\0');
    const int result = m_port->Read(buffer.data(), unsigned(buffer.size()), timeoutMs, terminator);
    // The text takes exactly the port's count of received bytes, so it also holds a partial reply
    // when the read returns an error.
    text.assign(buffer.data(), m_port->ByteCount());
    return result;
}

void CSerialLink::NotifyKeysTo(fw::MessageSink* window) {
    // Without an open line the window is not stored anywhere, so this call has effect only after a
    // successful OpenLine.
    if (m_port)
        m_port->regWndNotify(window);
}
