#pragma once

struct termios;

// The line-settings block of a serial port: the speed, character frame, flow control and control-line
// modes that the port's settings become, and their translation into the device's terminal attributes.
// Every setter takes -1 as "leave unchanged" and returns 0 or a negative RS232Error.
class Dcb32 {
public:
    enum class LineControl { Disable, Enable, Handshake };
    enum class ParityMode { None, Odd, Even, Mark, Space };
    enum class StopBitMode { One, Two };

    long BaudRate = 38400;
    bool Binary = true;
    bool ParityCheck = false;
    bool OutxCtsFlow = false;
    bool OutxDsrFlow = false;
    LineControl DtrControl = LineControl::Enable;
    LineControl RtsControl = LineControl::Enable;
    bool OutX = false; // XON/XOFF on what the port sends
    bool InX = false;  // XON/XOFF on what the port receives
    int ByteSize = 8;
    ParityMode Parity = ParityMode::None;
    StopBitMode StopBits = StopBitMode::One;
    unsigned char XonChar = 17;
    unsigned char XoffChar = 19;

    int SetBaudRate(long baudRate);
    int SetParity(int letter);
    int SetWordLength(int wordLength);
    int SetStopBits(int stopBits);
    int SetDtr(int on);
    int SetRts(int on);
    int SetXonXoff(int on);
    int SetRtsCts(int on);
    int SetDtrDsr(int on);

    // Takes over what the device is set to; modemLines are its TIOCM_ control-line bits (0 when the
    // device has no control lines, as a pseudo-terminal).
    void FromTermios(const termios& attributes, int modemLines);
    // Makes the attributes raw (no line editing, echo, signal characters, CR/LF translation or output
    // processing) and sets this block's speed, frame and flow control; -97 when the system knows no
    // such speed (the attributes are then left as they were).
    int ToTermios(termios& attributes) const;

    // The levels the DTR and RTS lines get: raised unless their control is disabled.
    bool DtrRaised() const { return DtrControl != LineControl::Disable; }
    bool RtsRaised() const { return RtsControl != LineControl::Disable; }
    // The settings' parity letter for this block ('N' while parity checking is off).
    char ParityLetter() const;
};
