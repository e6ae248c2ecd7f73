/*
 * Simulates the card at byte level, with all state guarded by one mutex. The program opens the
 * device, then registers exactly the data and status ports, then reads and writes with the
 * returned card number. Each write to the data port is logged and is either counted as an argument
 * byte or run by Execute. Execute queues reply bytes, arms an argument count, or applies a status
 * change and queues the handshake. ReadPortByte drains the queue one byte at a time, while the
 * status port reports whether bytes are waiting. An injected fault changes these answers from the
 * next call on.
 */
#include "standins/pc10card/PC10CardSimulator.h"

namespace {

constexpr uint32_t kDataPort = 0x2F0;
constexpr uint32_t kStatusPort = 0x2F2;
constexpr uint32_t kDriverVersion = 1020;
constexpr uint8_t kHandshake = 0xBB;

// Reply bytes of each command that answers.
const std::map<uint8_t, size_t> kReplyLengths = {
    {128, 13}, {129, 4}, {130, 12}, {131, 1}, {136, 8}, {152, 8},  {153, 8},
    {154, 8},  {155, 8}, {158, 8},  {159, 8}, {160, 8}, {161, 12}, {173, 14},
};
// Argument bytes of each command that takes them; the handshake follows the last.
const std::map<uint8_t, size_t> kArgumentLengths = {{132, 13}, {133, 8}, {156, 12}};
// Commands answered only by the handshake.
const uint8_t kHandshakeCommands[] = {137, 138, 139, 140, 141, 142, 143, 145, 157, 169, 170, 171, 174};

} // namespace

PC10CardSimulator::PC10CardSimulator() {
    // A healthy laser with the EC10 connected in automatic mode, metric, linear, no averaging.
    m_status = {0xC0, 0x00, 0x00, 0x00};
    // Command 129 answers from m_status, not from this map. Execute cuts each reply to its length
    // from kReplyLengths; for example "PC10 V3.00  " is exactly the 12 bytes of command 130.
    m_replies = {
        {128, "+00000.000000"},  {130, "PC10 V3.00  "}, {131, "\x1F"},     {136, "63280000"},
        {152, "  20.000"},       {153, "1013.250"},     {154, "  50.000"}, {155, "  20.000"},
        {158, "  20.000"},       {159, "  20.000"},     {160, "  20.000"}, {161, "+.115000E+02"},
        {173, "ML10V2.1 EC10X"},
    };
}

bool PC10CardSimulator::OpenDevice() {
    std::lock_guard lock(m_mutex);
    // Only a successful open is counted, and CloseDevice never takes the count below zero.
    if (m_fault == Fault::NoDevice)
        return false;
    ++m_openDevices;
    return true;
}

void PC10CardSimulator::CloseDevice() {
    std::lock_guard lock(m_mutex);
    if (m_openDevices > 0)
        --m_openDevices;
}

uint32_t PC10CardSimulator::Version() {
    std::lock_guard lock(m_mutex);
    return m_fault == Fault::OldVersion ? 411 : kDriverVersion;
}

uint32_t PC10CardSimulator::RegisterCard(const std::vector<IoItem>& items, bool shareable) {
    std::lock_guard lock(m_mutex);
    // Registration succeeds only for the data port followed by the status port, and only while no
    // card is registered. Card numbers count up from 1 and are not reused, so a number from an
    // earlier registration is refused afterwards.
    bool ports = items.size() == 2 && items[0].port == kDataPort && items[1].port == kStatusPort;
    if (!ports || m_registered != 0)
        return 0;
    m_registered = m_nextCard++;
    return m_registered;
}

void PC10CardSimulator::UnregisterCard(uint32_t card) {
    std::lock_guard lock(m_mutex);
    if (card == m_registered)
        m_registered = 0;
}

uint8_t PC10CardSimulator::ReadPortByte(uint32_t card, uint32_t port) {
    std::lock_guard lock(m_mutex);
    // Card 0, or any card but the registered one, reads 0xFF; this also covers the case where no
    // card is registered, since m_registered is then 0.
    if (card == 0 || card != m_registered)
        return 0xFF;
    if (port == kStatusPort) {
        // Bit 0x02 means data ready and bit 0x01 means busy. Status reads are not logged.
        uint8_t status = 0;
        if (!m_pending.empty() && m_fault != Fault::Silent)
            status |= 0x02;
        if (m_fault == Fault::Busy)
            status |= 0x01;
        return status;
    }
    if (port != kDataPort)
        return 0xFF;
    // A read with nothing queued returns 0, and that read is still logged.
    uint8_t byte = 0;
    if (!m_pending.empty()) {
        byte = uint8_t(m_pending[0]);
        m_pending.erase(0, 1);
    }
    m_log.push_back({false, byte});
    return byte;
}

void PC10CardSimulator::WritePortByte(uint32_t card, uint32_t port, uint8_t value) {
    std::lock_guard lock(m_mutex);
    // A write to the wrong card or port is dropped without being logged.
    if (card == 0 || card != m_registered || port != kDataPort)
        return;
    m_log.push_back({true, value});
    // Argument bytes are logged and counted down but never executed. Example: after 133, the next
    // 8 bytes are arguments, the last of them queues the handshake, and the ninth byte is a new
    // command.
    if (m_argsMissing > 0) {
        if (--m_argsMissing == 0)
            QueueHandshake();
        return;
    }
    Execute(value);
}

void PC10CardSimulator::Execute(uint8_t command) {
    if (auto reply = kReplyLengths.find(command); reply != kReplyLengths.end()) {
        if (command == 129)
            Queue(std::string(m_status.begin(), m_status.end()));
        else
            Queue(m_replies[command].substr(0, reply->second));
        return;
    }
    if (auto args = kArgumentLengths.find(command); args != kArgumentLengths.end()) {
        m_argCommand = command;
        m_argsMissing = args->second;
        return;
    }
    bool handshake = false;
    for (uint8_t c : kHandshakeCommands)
        handshake = handshake || c == command;
    if (!handshake)
        return; // a reset (144) or an unknown command: no answer
    switch (command) {
    case 137:
        m_status[0] ^= 0x01;
        break;
    case 138:
        // Under StuckSense the handshake still follows, but the sense bit keeps its value.
        if (m_fault != Fault::StuckSense)
            m_status[0] ^= 0x02;
        break;
    case 139:
        m_status[1] ^= 0x01;
        break;
    case 157:
        m_status[0] ^= 0x80;
        break;
    case 169:
        m_status[3] |= 0x08;
        break;
    case 170:
        m_status[3] &= uint8_t(~0x08);
        break;
    case 140: // angle, velocity, straightness, linear: the mode bits 3, 4 and 5 of byte 0
    case 141:
    case 142:
    case 143:
    case 171: {
        // Example: command 141 on status 0xC0 gives (0xC0 & ~0x38) | 0x10 = 0xD0. Command 143
        // clears all three mode bits.
        const uint8_t bits = command == 140   ? 0x08
                             : command == 141 ? 0x10
                             : command == 142 ? 0x20
                             : command == 171 ? 0x18
                                              : 0x00;
        m_status[0] = uint8_t((m_status[0] & ~0x38) | bits);
        break;
    }
    default:
        break;
    }
    // Each handshake command ends here, including 145 and 174, which change no status bit.
    QueueHandshake();
}

void PC10CardSimulator::Queue(const std::string& bytes) {
    m_pending += bytes;
}

void PC10CardSimulator::QueueHandshake() {
    // Under BadHandshake the queued byte is 0x00 instead of the handshake.
    m_pending.push_back(char(m_fault == Fault::BadHandshake ? 0x00 : kHandshake));
}

void PC10CardSimulator::Inject(Fault fault) {
    std::lock_guard lock(m_mutex);
    m_fault = fault;
}

void PC10CardSimulator::SetStatusBytes(std::array<uint8_t, 4> bytes) {
    std::lock_guard lock(m_mutex);
    m_status = bytes;
}

std::array<uint8_t, 4> PC10CardSimulator::StatusBytes() const {
    std::lock_guard lock(m_mutex);
    return m_status;
}

void PC10CardSimulator::SetReply(uint8_t command, const std::string& bytes) {
    std::lock_guard lock(m_mutex);
    m_replies[command] = bytes;
}

std::vector<PC10CardSimulator::LogEntry> PC10CardSimulator::Log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<uint8_t> PC10CardSimulator::Written() const {
    std::lock_guard lock(m_mutex);
    std::vector<uint8_t> bytes;
    for (const LogEntry& e : m_log)
        if (e.written)
            bytes.push_back(e.byte);
    return bytes;
}

void PC10CardSimulator::ClearLog() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

bool PC10CardSimulator::IsRegistered() const {
    std::lock_guard lock(m_mutex);
    return m_registered != 0;
}

int PC10CardSimulator::OpenDevices() const {
    std::lock_guard lock(m_mutex);
    return m_openDevices;
}
