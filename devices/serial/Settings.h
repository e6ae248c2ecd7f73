#pragma once

// The line settings of a serial port: speed, character frame, control lines and handshaking.
// Every value given as -1 to Adjust keeps the one in force.
class Settings {
public:
    static constexpr int kUnchanged = -1;

    long BaudRate = 9600;
    char Parity = 'N'; // 'N', 'O', 'E', 'M' or 'S'
    int WordLength = 8;
    int StopBits = 1;
    int Dtr = 1;
    int Rts = 1;
    int XonXoff = 0;
    int RtsCts = 0;
    int DtrDsr = 0;

    // The parity letter is kept upper-cased.
    void Adjust(long baudRate, int parity, int wordLength, int stopBits, int dtr, int rts, int xonXoff,
                int rtsCts, int dtrDsr);

    bool operator==(const Settings&) const = default;
};
