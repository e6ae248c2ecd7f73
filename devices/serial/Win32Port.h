#pragma once

#include "devices/serial/Dcb32.h"
#include "devices/serial/MTdeque.h"
#include "devices/serial/RS232.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An RS-232 line to a controller, laser converter, level or amplifier, on a serial device of this
// machine. Constructing the port opens the device exclusively and sets it up; deleting it closes it.
// While it is open an input thread reads the line into the receive queue (turning jog-box key
// packets into messages for the registered window) and an output thread writes the transmit queue
// to the line, so the owner's timed operations only move bytes between its buffers and the queues.
//
// A port name "COMn" (also "\\.\COMn") stands for the device named by the value "COMn" of the
// settings section "Ports" (as COM3=/dev/ttyUSB0), else for /dev/ttyS<n-1>; any other name is
// looked up the same way and otherwise taken as the device's path.
class Win32Port : public RS232 {
public:
    static constexpr int kQueueSize = 2048;

    // Each value -1 keeps what the device is set to (DTR and RTS are raised, handshakes off, unless asked).
    explicit Win32Port(const std::string& portName, long baudRate = -1, int parity = -1, int wordLength = -1,
                       int stopBits = -1, int dtr = -1, int rts = -1, int xonXoff = -1, int rtsCts = -1,
                       int dtrDsr = -1);
    ~Win32Port() override;

    int read_buffer(char* buffer, unsigned size) override;
    int write_buffer(const char* buffer, unsigned n) override;
    int read_byte() override;
    int write_byte(int c) override;
    int Set(long baudRate = -1, int parity = -1, int wordLength = -1, int stopBits = -1) override;
    int TXSpaceFree() override;
    int RXSpaceUsed() override;
    int Cd() override;
    int Ri() override;
    int Cts() override;
    int Dsr() override;
    int ParityError(int clear = -1) override;
    int BreakDetect(int clear = -1) override;
    int FramingError(int clear = -1) override;
    int HardwareOverrunError(int clear = -1) override;
    int Break(long milliseconds) override;
    int SoftwareOverrunError(int clear = -1) override;
    int XonXoffHandshaking(int on = -1) override;
    int RtsCtsHandshaking(int on = -1) override;
    // The system has no DTR/DSR flow control: the setting is kept and reported, DTR stays raised
    // and DSR is not watched.
    int DtrDsrHandshaking(int on = -1) override;
    int Dtr(int on = -1) override;
    int Rts(int on = -1) override;
    using RS232::Peek;
    int Peek(char* buffer, unsigned size) override;
    int TXSpaceUsed() override;
    int FlushRXBuffer() override;
    int FlushTXBuffer() override;
    std::string ErrorName(int code) const override;
    std::string FormatDebugOutput(int line) const override;
    int DebugLineCount() const override;

    // 0-based port number of a name: n - 1 for "COMn" (any case, also "\\.\COMn"), else -1.
    static int PortNumberOf(const std::string& portName);
    // The device path a port name stands for; empty when a "COMn" name has no number above 0.
    static std::string DevicePathOf(const std::string& portName);
    const std::string& DevicePath() const { return m_devicePath; }

private:
    // Line errors (as the original system numbered them) and modem-status bits.
    enum : unsigned {
        kRxOverrun = 0x01,
        kHardwareOverrun = 0x02,
        kParity = 0x04,
        kFraming = 0x08,
        kBreak = 0x10,
    };
    enum : int { kCts = 0x10, kDsr = 0x20, kRing = 0x40, kCarrier = 0x80 };

    bool IsOpen() const { return m_fd >= 0; }
    int OpenDevice();
    int ApplySettings(const Settings& settings);
    // Reports (on -1) or sets one 0/1 setting and answers the new state or the error.
    int ChangeSetting(int Settings::*field, int on, int Settings::*handshake = nullptr);
    int SettingsError(int error);
    int SystemError(int error);
    int ModemStatus() const;
    int LineError(unsigned flag, int clear);
    void CollectLineErrors();
    void SignalInputSpace();
    void StartThreads();
    void StopThreads();
    void CloseDevice();

    void InputThread();
    unsigned GatherPacket(unsigned char* block, unsigned n);
    void Deliver(const unsigned char* block, unsigned n, uint64_t flushGeneration);
    bool InsertPending();
    void OutputThread();
    bool WriteQueued(bool waitForLine);
    void SendBreak();

    std::string m_devicePath;
    int m_fd = -1;
    std::atomic<long> m_breakDuration{0};
    mutable std::mutex m_systemErrorMutex;
    int m_systemError = 0;
    std::string m_systemErrorText;
    std::thread m_outputThread;
    std::thread m_inputThread;
    MTdeque m_txQueue{kQueueSize};
    MTdeque m_rxQueue{kQueueSize};
    Dcb32 m_dcb;
    unsigned m_lineErrors = 0;
    // The driver's counts of framing, overrun, parity, break and buffer-overrun errors when last looked at.
    std::array<int, 5> m_errorCounts{};
    bool m_haveErrorCounts = false;

    // Wake-ups of the two threads (event descriptors) and what they are woken for.
    int m_inputWake = -1;
    int m_outputWake = -1;
    std::atomic<bool> m_stopInput{false};
    std::atomic<bool> m_stopOutput{false};
    std::atomic<bool> m_breakRequest{false};
    std::atomic<bool> m_inputWaitsForSpace{false};
    std::atomic<int> m_packetGapMs{10};

    // Received bytes that did not fit into the receive queue yet; only the input thread touches them.
    std::vector<unsigned char> m_pending;
    uint64_t m_pendingGeneration = 0;
    // A flush discards what the input thread read before it: it counts up the generation under this lock.
    std::mutex m_flushMutex;
    std::atomic<uint64_t> m_flushGeneration{0};
};
