#pragma once

#include "laserlibs/tallyport/CardDriver.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A PC10 card with its ML10 laser behind the card's kernel driver, byte by byte: the status port
// shows "data ready" while reply bytes wait and "busy" when told to; each command byte gets its
// fixed number of reply bytes, or takes its fixed number of argument bytes and answers with the
// handshake byte; toggle commands change the status bits as the card would. Every byte on the data
// port is logged. Faults are injected by the test.
class PC10CardSimulator : public CardDriver {
public:
    enum class Fault {
        None,
        NoDevice,     // the device cannot be opened
        OldVersion,   // the driver is older than the library needs
        Silent,       // the card never has a byte ready
        Busy,         // the card stays busy: nothing can be written
        BadHandshake, // the card answers 0x00 where the handshake belongs
        StuckSense,   // the card acknowledges the direction toggle without changing its sense
    };

    struct LogEntry {
        bool written; // else read by the program
        uint8_t byte;
        bool operator==(const LogEntry&) const = default;
    };

    PC10CardSimulator();

    bool OpenDevice() override;
    void CloseDevice() override;
    uint32_t Version() override;
    uint32_t RegisterCard(const std::vector<IoItem>& items, bool shareable) override;
    void UnregisterCard(uint32_t card) override;
    uint8_t ReadPortByte(uint32_t card, uint32_t port) override;
    void WritePortByte(uint32_t card, uint32_t port, uint8_t value) override;

    void Inject(Fault fault);
    void SetStatusBytes(std::array<uint8_t, 4> bytes);
    std::array<uint8_t, 4> StatusBytes() const;
    // The reply bytes of a command. A reply shorter than the command's reply length leaves the
    // card silent after its last byte.
    void SetReply(uint8_t command, const std::string& bytes);

    std::vector<LogEntry> Log() const;
    // The bytes the program wrote, in order.
    std::vector<uint8_t> Written() const;
    void ClearLog();
    bool IsRegistered() const;
    int OpenDevices() const;

private:
    void Execute(uint8_t command);
    void Queue(const std::string& bytes);
    void QueueHandshake();

    mutable std::mutex m_mutex;
    Fault m_fault = Fault::None;
    int m_openDevices = 0;
    uint32_t m_registered = 0;
    uint32_t m_nextCard = 1;
    std::array<uint8_t, 4> m_status{};
    std::map<uint8_t, std::string> m_replies;
    std::string m_pending;    // reply bytes not yet read
    uint8_t m_argCommand = 0; // the command whose argument bytes are coming
    size_t m_argsMissing = 0;
    std::vector<LogEntry> m_log;
};
