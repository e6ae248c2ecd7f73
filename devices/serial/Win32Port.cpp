/*
 * Runs a serial line behind two byte queues. The constructor resolves the port name to a device,
 * opens and locks it, reads its current settings, applies the requested ones and starts an input
 * and an output thread. The input thread polls the descriptor, gathers jog-box packets and either
 * posts them to the notify window or moves bytes through a pending buffer into the receive queue;
 * the output thread drains the transmit queue into the device and sends breaks. Callers' read and
 * write methods touch only the queues and wake the threads through event descriptors. The
 * destructor stops both threads, gives queued output a short time to leave, then closes the
 * device.
 */
#include "devices/serial/Win32Port.h"

#include "devices/serial/JogBoxFilter.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/SettingsStore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {

// Settings section whose values map a port name to a device path.
constexpr const char* kPortsSection = "Ports";
// Bytes the input thread reads per call, and also the largest packet GatherPacket can gather.
constexpr unsigned kReadBlock = 256;
// Bytes the output thread takes from the transmit queue per pass.
constexpr unsigned kWriteBlock = 500;
// How long bytes already queued when the port closes may take to leave the device.
constexpr uint64_t kCloseDrainMs = 500;

std::string StripDevicePrefix(const std::string& name) {
    return name.rfind("\\\\.\\", 0) == 0 ? name.substr(4) : name;
}

// True for any name starting with COM in any case, whatever follows, so "COM", "com7" and "COMx"
// all pass.
bool IsComName(const std::string& name) {
    return name.size() >= 3 && std::toupper(static_cast<unsigned char>(name[0])) == 'C' &&
           std::toupper(static_cast<unsigned char>(name[1])) == 'O' &&
           std::toupper(static_cast<unsigned char>(name[2])) == 'M';
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Adds one to the event counter, which makes the descriptor readable and ends a poll waiting on
// it; the write is retried only when a signal interrupts it.
void Signal(int eventFd) {
    const uint64_t one = 1;
    while (write(eventFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

// Reads the counter back to zero so the next poll waits again; on an already empty nonblocking
// descriptor the read fails and nothing changes.
void Drain(int eventFd) {
    uint64_t count;
    while (read(eventFd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

// Waits without limit; a signal that interrupts the wait only repeats it.
int PollAll(pollfd* fds, nfds_t n, int timeoutMs) {
    // Returns poll's count of ready descriptors, 0 on timeout, or a negative value for any error
    // other than EINTR.
    int r;
    do {
        r = poll(fds, n, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r;
}

} // namespace

// Example: "\\.\COM3" gives 3 - 1 = 2; a name not starting with COM gives -1 without being parsed.
int Win32Port::PortNumberOf(const std::string& portName) {
    const std::string name = StripDevicePrefix(portName);
    return IsComName(name) ? fw::ToInt(std::string_view(name).substr(3)) - 1 : -1;
}

std::string Win32Port::DevicePathOf(const std::string& portName) {
    const std::string name = StripDevicePrefix(portName);
    if (fw::SettingsStore* settings = fw::Context().settings) {
        // COM names are looked up upper-cased, so "com3" finds the key COM3; other names are
        // looked up as given.
        const std::string mapped = settings->GetText(kPortsSection, IsComName(name) ? Upper(name) : name);
        if (!mapped.empty())
            return mapped;
    }
    // A name that is not a COM name and has no mapping is taken as the path itself.
    if (!IsComName(name))
        return name;
    bool whole = false;
    const int number = fw::ToInt(std::string_view(name).substr(3), &whole);
    // Only a number ToInt reports as whole and above 0 maps: "COM1" becomes /dev/ttyS0, while
    // "COM0" gives an empty path, which OpenDevice reports as port not found.
    return whole && number > 0 ? fw::Format("/dev/ttyS%d", number - 1) : std::string();
}

Win32Port::Win32Port(const std::string& portName, long baudRate, int parity, int wordLength, int stopBits,
                     int dtr, int rts, int xonXoff, int rtsCts, int dtrDsr)
    : m_devicePath(DevicePathOf(portName)) {
    m_portNumber = PortNumberOf(portName);
    // On failure the port stays closed with the error status set, and the threads never start.
    if (int rc = OpenDevice(); rc < 0) {
        SetErrorStatus(rc);
        return;
    }
    // Lines and handshakes start from raised DTR and RTS with handshakes off rather than from what
    // the device reported, so arguments left at -1 keep only the device's speed and frame.
    m_settings.Dtr = 1;
    m_settings.Rts = 1;
    m_settings.XonXoff = 0;
    m_settings.RtsCts = 0;
    m_settings.DtrDsr = 0;
    // Applied to a copy: m_settings changes only once ApplySettings succeeds.
    Settings wanted = m_settings;
    wanted.Adjust(baudRate, parity, wordLength, stopBits, dtr, rts, xonXoff, rtsCts, dtrDsr);
    if (int rc = ApplySettings(wanted); rc < 0) {
        SetErrorStatus(rc);
        CloseDevice();
        return;
    }
    // StartThreads may still fail and close the device, leaving an error status.
    StartThreads();
}

Win32Port::~Win32Port() {
    // IsOpen is false after any failure in the constructor, so threads are stopped here only for a
    // port that started them.
    if (IsOpen()) {
        // Both threads are joined first; the output thread makes one last nonblocking write of the
        // transmit queue as it stops.
        StopThreads();
        // Let what was queued last (a controller's sign-off byte, say) leave the device, but never wait
        // long on a line that flow control holds: what is still there then is discarded.
        const uint64_t start = m_clock->TickMs();
        // Polls TIOCOUTQ every 5 ms. pending stays true only when the last ioctl succeeded and
        // still counted bytes, so a timeout leaves it set and a failing ioctl clears it.
        int waiting = 0;
        bool pending = false;
        while ((pending = ioctl(m_fd, TIOCOUTQ, &waiting) == 0 && waiting > 0) &&
               m_clock->TickMs() - start < kCloseDrainMs)
            m_clock->SleepMs(5);
        // Only a line that still holds output is flushed: on a pseudo-terminal the flush would
        // also discard what was already handed to the other end but not read yet.
        if (pending)
            tcflush(m_fd, TCOFLUSH);
        CloseDevice();
    }
    // The event descriptors outlive CloseDevice and are closed only here.
    if (m_inputWake >= 0)
        close(m_inputWake);
    if (m_outputWake >= 0)
        close(m_outputWake);
}

int Win32Port::OpenDevice() {
    // An empty path comes from a COM name without a usable number.
    if (m_devicePath.empty())
        return RS232_PORT_NOT_FOUND;
    // Nonblocking, so the open does not wait for carrier and the threads can multiplex the
    // descriptor with poll; O_NOCTTY keeps the line from becoming the process's controlling
    // terminal.
    const int fd = open(m_devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A serial device node without hardware behind it answers with an input/output error.
        return errno == EIO ? RS232_PORT_NOT_FOUND : SystemError(errno);
    }
    // Not shared: the lock keeps out programs that lock their ports as well, and the exclusive mode set
    // below every other opener that lacks administrator rights.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        // EWOULDBLOCK means another holder of the lock has the device.
        return error == EWOULDBLOCK ? RS232_PORT_IN_USE : SystemError(error);
    }
    termios attributes{};
    if (tcgetattr(fd, &attributes) != 0) {
        const int error = errno;
        close(fd);
        return SystemError(error);
    }
    // Exclusive mode is set only once every check has passed and the descriptor is kept, so a
    // failed open leaves none behind.
    ioctl(fd, TIOCEXCL);
    m_fd = fd;

    int lines = 0;
    if (ioctl(m_fd, TIOCMGET, &lines) != 0)
        lines = 0;
    // The device's current termios and line states become the starting m_dcb and m_settings, and
    // m_savedSettings records them as found.
    m_dcb.FromTermios(attributes, lines);
    m_settings.BaudRate = m_dcb.BaudRate;
    m_settings.Parity = m_dcb.ParityLetter();
    m_settings.WordLength = m_dcb.ByteSize;
    // Any stop-bit mode other than one counts as two.
    m_settings.StopBits = m_dcb.StopBits == Dcb32::StopBitMode::One ? 1 : 2;
    m_settings.Dtr = m_dcb.DtrRaised() ? 1 : 0;
    m_settings.Rts = m_dcb.RtsRaised() ? 1 : 0;
    // Either direction of XON/XOFF counts as on; likewise CTS flow or RTS handshake, and DSR flow
    // or DTR handshake, count for their settings.
    m_settings.XonXoff = m_dcb.OutX || m_dcb.InX ? 1 : 0;
    m_settings.RtsCts = m_dcb.OutxCtsFlow || m_dcb.RtsControl == Dcb32::LineControl::Handshake ? 1 : 0;
    m_settings.DtrDsr = m_dcb.OutxDsrFlow || m_dcb.DtrControl == Dcb32::LineControl::Handshake ? 1 : 0;
    m_savedSettings = m_settings;

    // Records the driver's error counts as the baseline, so errors counted before this open are
    // never reported later.
    m_lineErrors = 0;
    m_breakDuration = 0;
    CollectLineErrors();
    m_lineErrors = 0;
    return RS232_SUCCESS;
}

int Win32Port::ApplySettings(const Settings& s) {
    // Works on a copy of the current DCB; m_dcb and m_settings are replaced only at the end, after
    // the device accepted the change.
    Dcb32 dcb = m_dcb;
    int error = RS232_SUCCESS;
    // Every setter runs even after one fails; the first negative code is the one returned.
    for (int rc : {dcb.SetBaudRate(s.BaudRate), dcb.SetParity(s.Parity), dcb.SetWordLength(s.WordLength),
                   dcb.SetStopBits(s.StopBits), dcb.SetDtr(s.Dtr), dcb.SetRts(s.Rts),
                   dcb.SetXonXoff(s.XonXoff), dcb.SetRtsCts(s.RtsCts), dcb.SetDtrDsr(s.DtrDsr)})
        if (rc < 0 && error == RS232_SUCCESS)
            error = rc;
    // A value the line cannot take changes nothing: the device keeps the settings it has.
    if (error < 0)
        return error;
    termios attributes{};
    // Starts from the device's own attributes, so fields the DCB does not cover keep their values.
    if (tcgetattr(m_fd, &attributes) != 0)
        return SettingsError(errno);
    if (int rc = dcb.ToTermios(attributes); rc < 0)
        return rc;
    if (tcsetattr(m_fd, TCSANOW, &attributes) != 0) {
        const int error = errno;
        // A pseudo-terminal carries no parity: the kernel drops PARENB, and once nothing else
        // changes the C library reports that as EINVAL. Everything else took, so the line is set.
        termios now{};
        const auto parityOnly = [&] {
            // True when the device now matches the request in every flag but PARENB and in its
            // output speed.
            return tcgetattr(m_fd, &now) == 0 && (now.c_cflag | PARENB) == (attributes.c_cflag | PARENB) &&
                   now.c_iflag == attributes.c_iflag && now.c_oflag == attributes.c_oflag &&
                   now.c_lflag == attributes.c_lflag && cfgetospeed(&now) == cfgetospeed(&attributes);
        };
        // Unix98 pseudo-terminal slaves have the device majors 136 to 143; a real line that drops
        // parity is an error.
        struct stat device {};
        const bool pseudoTerminal = fstat(m_fd, &device) == 0 && S_ISCHR(device.st_mode) &&
                                    major(device.st_rdev) >= 136 && major(device.st_rdev) <= 143;
        // Any other failure, on any device, is reported through SettingsError.
        if (error != EINVAL || !pseudoTerminal || !parityOnly())
            return SettingsError(error);
    }
    // Pseudo-terminals and some adapters have no control lines; they then simply stay as they are.
    int dtrLine = TIOCM_DTR;
    ioctl(m_fd, dcb.DtrRaised() ? TIOCMBIS : TIOCMBIC, &dtrLine);
    // RTS is left to the driver while RTS handshaking drives it.
    if (dcb.RtsControl != Dcb32::LineControl::Handshake) {
        int rtsLine = TIOCM_RTS;
        ioctl(m_fd, dcb.RtsRaised() ? TIOCMBIS : TIOCMBIC, &rtsLine);
    }
    m_dcb = dcb;
    m_settings = s;
    // A key packet is one burst of bytes: it ends once the line stays quiet for two characters.
    const long bitsPerCharacter = 1 + s.WordLength + (s.Parity == 'N' ? 0 : 1) + s.StopBits;
    // Two characters' time rounded up to whole milliseconds, plus 5. At 9600 baud 8N1 a character
    // is 1 + 8 + 0 + 1 = 10 bits, so (20000 + 9599) / 9600 = 3 and the gap is 8 ms; at 115200 baud
    // it is 6 ms. The max keeps a zero rate from dividing by zero.
    m_packetGapMs = int(5 + (2 * bitsPerCharacter * 1000 + s.BaudRate - 1) / std::max(s.BaudRate, 1L));
    return RS232_SUCCESS;
}

int Win32Port::SettingsError(int error) {
    // EBADF from the settings calls becomes the generic settings failure; every other errno goes
    // through SystemError.
    return error == EBADF ? RS232_SET_PARAMETERS_FAILED : SystemError(error);
}

int Win32Port::SystemError(int error) {
    // Errors that mean a missing or busy device or a cancel get their own codes and leave the
    // stored system error as it was.
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return RS232_PORT_NOT_FOUND;
    case EBUSY:
        return RS232_PORT_IN_USE;
    case ECANCELED:
        return RS232_ABORTED;
    default:
        break;
    }
    // Any other errno is kept with its system message under the mutex, since both threads can call
    // this, and ErrorName shows that text.
    std::lock_guard lock(m_systemErrorMutex);
    m_systemError = error;
    m_systemErrorText = std::system_category().message(error);
    return RS232_SYSTEM_ERROR;
}

std::string Win32Port::ErrorName(int code) const {
    switch (code) {
    case RS232_SYSTEM_ERROR: {
        std::lock_guard lock(m_systemErrorMutex);
        // Falls back to the base class's name while no system error has been stored.
        return m_systemErrorText.empty() ? RS232::ErrorName(code) : m_systemErrorText;
    }
    case RS232_SET_PARAMETERS_FAILED:
        return "Failure to set port parameters";
    case RS232_HANDSHAKE_LINE_IN_USE:
        return "Handshake line is already in use";
    default:
        return RS232::ErrorName(code);
    }
}

void Win32Port::StartThreads() {
    // Created nonblocking, so Drain never blocks on an empty counter.
    m_inputWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_outputWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_inputWake < 0 || m_outputWake < 0) {
        SetErrorStatus(SystemError(errno));
        CloseDevice();
        return;
    }
    // std::thread reports a failed start as std::system_error; StopThreads then joins whichever
    // thread did start.
    try {
        m_inputThread = std::thread(&Win32Port::InputThread, this);
        m_outputThread = std::thread(&Win32Port::OutputThread, this);
    } catch (const std::system_error& e) {
        SetErrorStatus(SystemError(e.code().value()));
        StopThreads();
        CloseDevice();
    }
}

void Win32Port::StopThreads() {
    // The flags are set before the wake-ups, so each thread sees them when its poll returns.
    m_stopOutput = true;
    m_stopInput = true;
    Signal(m_outputWake);
    Signal(m_inputWake);
    if (m_outputThread.joinable())
        m_outputThread.join();
    if (m_inputThread.joinable())
        m_inputThread.join();
}

void Win32Port::CloseDevice() {
    if (m_fd >= 0) {
        // The exclusive mode belongs to the device, not to this descriptor: on a pseudo-terminal
        // whose other end stays open it would outlive the close and keep even this user out.
        ioctl(m_fd, TIOCNXCL);
        close(m_fd);
    }
    // Reset even when already closed, so IsOpen reads false afterwards.
    m_fd = -1;
}

// --- queues -------------------------------------------------------------------------------------------

void Win32Port::SignalInputSpace() {
    // Wakes the input thread only while it is blocked on a full queue, so ordinary reads do not
    // write to the event descriptor.
    if (m_inputWaitsForSpace.load())
        Signal(m_inputWake);
}

// Answers the next byte, or RS232_TIMEOUT when Extract reports no byte.
int Win32Port::read_byte() {
    if (ErrorStatus() < 0)
        return ErrorStatus();
    const int c = m_rxQueue.Extract();
    if (c < 0)
        return RS232_TIMEOUT;
    // A byte taken may free room for input still pending.
    SignalInputSpace();
    return c;
}

int Win32Port::read_buffer(char* buffer, unsigned size) {
    m_byteCount = 0;
    if (ErrorStatus() < 0)
        return ErrorStatus();
    if (size == 0)
        return RS232_SUCCESS;
    // One byte is kept for the terminator: with size 10 and 4 bytes queued, buffer holds 4 bytes
    // and a 0, m_byteCount is 4, and the answer is RS232_TIMEOUT because fewer than 9 arrived.
    const int wanted = int(std::min<unsigned>(size - 1, kQueueSize));
    const int n = m_rxQueue.Extract(reinterpret_cast<unsigned char*>(buffer), wanted);
    buffer[n] = 0;
    m_byteCount = unsigned(n);
    if (n > 0)
        SignalInputSpace();
    return unsigned(n) < size - 1 ? RS232_TIMEOUT : RS232_SUCCESS;
}

int Win32Port::write_byte(int c) {
    if (ErrorStatus() < 0)
        return ErrorStatus();
    if (m_txQueue.Insert(static_cast<unsigned char>(c)) < 0)
        return RS232_TIMEOUT;
    Signal(m_outputWake);
    return RS232_SUCCESS;
}

int Win32Port::write_buffer(const char* buffer, unsigned n) {
    m_byteCount = 0;
    if (ErrorStatus() < 0)
        return ErrorStatus();
    // At most kQueueSize bytes go in per call; m_byteCount tells how many were queued, and
    // anything short of n is answered with RS232_TIMEOUT.
    const int wanted = int(std::min<unsigned>(n, kQueueSize));
    const int queued = m_txQueue.Insert(reinterpret_cast<const unsigned char*>(buffer), wanted);
    m_byteCount = unsigned(queued);
    if (queued > 0)
        Signal(m_outputWake);
    return unsigned(queued) < n ? RS232_TIMEOUT : RS232_SUCCESS;
}

// Like read_buffer, but the bytes stay in the queue and the answer is success however many there
// are.
int Win32Port::Peek(char* buffer, unsigned size) {
    m_byteCount = 0;
    if (ErrorStatus() < 0)
        return ErrorStatus();
    if (size == 0)
        return RS232_SUCCESS;
    const int n = m_rxQueue.Peek(reinterpret_cast<unsigned char*>(buffer),
                                 int(std::min<unsigned>(size - 1, kQueueSize)));
    buffer[n] = 0;
    m_byteCount = unsigned(n);
    return RS232_SUCCESS;
}

int Win32Port::TXSpaceFree() {
    return ErrorStatus() < 0 ? ErrorStatus() : m_txQueue.SpaceFree();
}
int Win32Port::TXSpaceUsed() {
    return ErrorStatus() < 0 ? ErrorStatus() : m_txQueue.SpaceUsed();
}
int Win32Port::RXSpaceUsed() {
    return ErrorStatus() < 0 ? ErrorStatus() : m_rxQueue.SpaceUsed();
}

int Win32Port::FlushRXBuffer() {
    if (ErrorStatus() < 0)
        return ErrorStatus();
    {
        // The generation rises under the same lock InsertPending holds, so bytes the input thread
        // read before this flush are dropped instead of landing after it.
        std::lock_guard lock(m_flushMutex);
        ++m_flushGeneration;
        m_rxQueue.Clear();
        tcflush(m_fd, TCIFLUSH);
    }
    // Wakes the input thread in case it waited for the space the clear just made.
    Signal(m_inputWake);
    return RS232_SUCCESS;
}

int Win32Port::FlushTXBuffer() {
    if (ErrorStatus() < 0)
        return ErrorStatus();
    // A block the output thread already took from the queue is still written after this flush.
    m_txQueue.Clear();
    tcflush(m_fd, TCOFLUSH);
    return RS232_SUCCESS;
}

// --- settings, lines and line errors ------------------------------------------------------------------

int Win32Port::Set(long baudRate, int parity, int wordLength, int stopBits) {
    if (ErrorStatus() < 0)
        return ErrorStatus();
    // Only speed and frame are adjusted; lines and handshakes keep their current values.
    Settings s = m_settings;
    s.Adjust(baudRate, parity, wordLength, stopBits, -1, -1, -1, -1, -1);
    return ApplySettings(s);
}

int Win32Port::ChangeSetting(int Settings::*field, int on, int Settings::*handshake) {
    if (ErrorStatus() < 0)
        return ErrorStatus();
    // -1 only reports: the current 0 or 1 comes back without touching the device.
    if (on == -1)
        return m_settings.*field;
    // A control line that its handshake drives cannot be set by hand.
    if (handshake && m_settings.*handshake)
        return RS232_HANDSHAKE_LINE_IN_USE;
    Settings s = m_settings;
    // Any nonzero value counts as on.
    s.*field = on != 0 ? 1 : 0;
    const int rc = ApplySettings(s);
    return rc < 0 ? rc : s.*field;
}

int Win32Port::XonXoffHandshaking(int on) {
    return ChangeSetting(&Settings::XonXoff, on);
}
int Win32Port::RtsCtsHandshaking(int on) {
    return ChangeSetting(&Settings::RtsCts, on);
}
int Win32Port::DtrDsrHandshaking(int on) {
    return ChangeSetting(&Settings::DtrDsr, on);
}
int Win32Port::Dtr(int on) {
    return ChangeSetting(&Settings::Dtr, on, &Settings::DtrDsr);
}
int Win32Port::Rts(int on) {
    return ChangeSetting(&Settings::Rts, on, &Settings::RtsCts);
}

// Maps the kernel's line bits onto the kCts, kDsr, kRing and kCarrier bits.
int Win32Port::ModemStatus() const {
    int lines = 0;
    if (!IsOpen() || ioctl(m_fd, TIOCMGET, &lines) != 0)
        return 0; // no control lines (a pseudo-terminal): all read as inactive
    return ((lines & TIOCM_CTS) ? kCts : 0) | ((lines & TIOCM_DSR) ? kDsr : 0) |
           ((lines & TIOCM_RNG) ? kRing : 0) | ((lines & TIOCM_CAR) ? kCarrier : 0);
}

// Each line query answers the error status while the port is in error, else 1 or 0 for its line.
int Win32Port::Cd() {
    return ErrorStatus() < 0 ? ErrorStatus() : (ModemStatus() & kCarrier) ? 1 : 0;
}
int Win32Port::Ri() {
    return ErrorStatus() < 0 ? ErrorStatus() : (ModemStatus() & kRing) ? 1 : 0;
}
int Win32Port::Cts() {
    return ErrorStatus() < 0 ? ErrorStatus() : (ModemStatus() & kCts) ? 1 : 0;
}
int Win32Port::Dsr() {
    return ErrorStatus() < 0 ? ErrorStatus() : (ModemStatus() & kDsr) ? 1 : 0;
}

// Compares the driver's counters with the last snapshot: any counter that changed sets its flag in
// m_lineErrors, where it stays until LineError clears it.
void Win32Port::CollectLineErrors() {
    serial_icounter_struct counts{};
    if (!IsOpen() || ioctl(m_fd, TIOCGICOUNT, &counts) != 0)
        return; // the driver keeps no error counts (a pseudo-terminal)
    const std::array<int, 5> now = {counts.frame, counts.overrun, counts.parity, counts.brk,
                                    counts.buf_overrun};
    // Same order as now, so each counter sets its matching flag.
    static constexpr unsigned kFlags[] = {kFraming, kHardwareOverrun, kParity, kBreak, kRxOverrun};
    if (m_haveErrorCounts)
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != m_errorCounts[i])
                m_lineErrors |= kFlags[i];
    m_errorCounts = now;
    m_haveErrorCounts = true;
}

// Refreshes the flags first, then answers 1 or 0 for the one asked; only a clear value other than
// 0 and -1 clears it, after it was read, so that call still reports it.
int Win32Port::LineError(unsigned flag, int clear) {
    if (ErrorStatus() < 0)
        return ErrorStatus();
    CollectLineErrors();
    const int seen = (m_lineErrors & flag) ? 1 : 0;
    if (clear != 0 && clear != -1)
        m_lineErrors &= ~flag;
    return seen;
}

int Win32Port::ParityError(int clear) {
    return LineError(kParity, clear);
}
int Win32Port::BreakDetect(int clear) {
    return LineError(kBreak, clear);
}
int Win32Port::FramingError(int clear) {
    return LineError(kFraming, clear);
}
int Win32Port::HardwareOverrunError(int clear) {
    return LineError(kHardwareOverrun, clear);
}
int Win32Port::SoftwareOverrunError(int clear) {
    return LineError(kRxOverrun, clear);
}

int Win32Port::Break(long milliseconds) {
    if (ErrorStatus() < 0)
        return ErrorStatus();
    // Lengths outside 0 to 1000 ms are clamped; the output thread sends the break, so this call
    // returns at once.
    m_breakDuration = std::clamp(milliseconds, 0L, 1000L);
    m_breakRequest = true;
    Signal(m_outputWake);
    return RS232_SUCCESS;
}

// --- diagnostics --------------------------------------------------------------------------------------

int Win32Port::DebugLineCount() const {
    // Five lines of this port follow the base class's lines.
    return RS232::DebugLineCount() + 5;
}

std::string Win32Port::FormatDebugOutput(int line) const {
    const int base = RS232::DebugLineCount();
    if (line < base)
        return RS232::FormatDebugOutput(line);
    // Counted from the first line after the base class's.
    switch (line - base) {
    case 0:
        return fw::Format("Device: %s (%s)", m_devicePath.c_str(), IsOpen() ? "open" : "closed");
    case 1:
        return fw::Format("Receive queue: %d used, %d free; transmit queue: %d used, %d free",
                          m_rxQueue.SpaceUsed(), m_rxQueue.SpaceFree(), m_txQueue.SpaceUsed(),
                          m_txQueue.SpaceFree());
    case 2:
        return fw::Format("Line errors: 0x%02X", m_lineErrors);
    case 3: {
        const int m = ModemStatus();
        return fw::Format("Modem lines: CTS %d  DSR %d  RI %d  CD %d", (m & kCts) ? 1 : 0, (m & kDsr) ? 1 : 0,
                          (m & kRing) ? 1 : 0, (m & kCarrier) ? 1 : 0);
    }
    case 4:
        return m_settings.DtrDsr
                   ? "DTR/DSR handshaking: on, but not available on this system (DTR stays raised, "
                     "DSR is not watched)"
                   : "DTR/DSR handshaking: off";
    default:
        return {};
    }
}

// --- input thread -------------------------------------------------------------------------------------

void Win32Port::InputThread() {
    unsigned char block[kReadBlock];
    // Goes false after a hang-up or read error; from then on only the wake descriptor is watched
    // until the stop.
    bool lineReadable = true;
    while (!m_stopInput) {
        // A full receive queue holds the rest of a block back; the line is not read again until it fits.
        const bool waitForSpace = !InsertPending();
        if (waitForSpace) {
            // The flag is set before space is checked again, so a reader that freed room in
            // between is either seen here or signals the wake descriptor.
            m_inputWaitsForSpace = true;
            if (m_rxQueue.SpaceFree() > 0) {
                m_inputWaitsForSpace = false;
                continue;
            }
        }
        // A negative descriptor makes poll skip the line, so while waiting for space or after a
        // hang-up only the wake descriptor can end the wait.
        pollfd fds[2] = {{m_inputWake, POLLIN, 0}, {waitForSpace || !lineReadable ? -1 : m_fd, POLLIN, 0}};
        // A failing poll ends the thread.
        if (PollAll(fds, 2, -1) < 0)
            break;
        m_inputWaitsForSpace = false;
        if (fds[0].revents & POLLIN)
            Drain(m_inputWake);
        if (m_stopInput)
            break;
        if (fds[1].revents & POLLIN) {
            // Taken before the read, so a flush during it marks these bytes as older.
            const uint64_t generation = m_flushGeneration.load();
            const ssize_t n = read(m_fd, block, sizeof block);
            if (n > 0)
                Deliver(block, GatherPacket(block, unsigned(n)), generation);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                lineReadable = false; // the device is gone (a hang-up); writes report it
        } else if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            lineReadable = false;
        }
    }
}

// Extends a block that starts with the jog-box lead byte while a notify window is registered: each
// round waits up to m_packetGapMs for more, and stops on silence, a wake-up, a failed read or a
// full block.
unsigned Win32Port::GatherPacket(unsigned char* block, unsigned n) {
    // Only a block that may be a key packet waits for the rest of its burst; data pass at once.
    if (!NotifyWindow() || block[0] != JogBoxFilter::kLead)
        return n;
    while (n < kReadBlock) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_inputWake, POLLIN, 0}};
        if (PollAll(fds, 2, m_packetGapMs.load()) <= 0 || !(fds[0].revents & POLLIN) ||
            (fds[1].revents & POLLIN))
            break;
        const ssize_t more = read(m_fd, block + n, kReadBlock - n);
        if (more <= 0)
            break;
        n += unsigned(more);
    }
    return n;
}

void Win32Port::Deliver(const unsigned char* block, unsigned n, uint64_t flushGeneration) {
    if (fw::MessageSink* window = NotifyWindow()) {
        // A key packet is posted to the window and none of its bytes reach the receive queue.
        const JogBoxFilter::Packet packet = JogBoxFilter::Classify(block, n);
        if (packet.key == JogBoxFilter::Key::Print) {
            // A print packet's text is stored and also sent with the message.
            SetPrintKeyText(packet.text);
            window->Post(fw::msg::Make<fw::msg::kJogKeyPrint>(0, 0, packet.text));
            return;
        }
        if (packet.key != JogBoxFilter::Key::None) {
            window->Post(JogBoxFilter::MessageId(packet.key), 0, 0);
            return;
        }
    }
    // Bytes that do not fit stay in m_pending for later calls.
    m_pending.insert(m_pending.end(), block, block + n);
    m_pendingGeneration = flushGeneration;
    InsertPending();
}

bool Win32Port::InsertPending() {
    // True means nothing is left to insert, which lets the input thread read the line again.
    if (m_pending.empty())
        return true;
    std::lock_guard lock(m_flushMutex);
    if (m_pendingGeneration != m_flushGeneration.load()) {
        m_pending.clear(); // read before a flush of the receive buffer
        return true;
    }
    const int inserted = m_rxQueue.Insert(m_pending.data(), int(m_pending.size()));
    // Only what the queue accepted is removed; the rest waits for space.
    m_pending.erase(m_pending.begin(), m_pending.begin() + inserted);
    return m_pending.empty();
}

// --- output thread ------------------------------------------------------------------------------------

void Win32Port::OutputThread() {
    // Serves a break, writes everything queued, then sleeps on the wake descriptor until a write,
    // break or stop signals it.
    for (;;) {
        if (m_stopOutput) {
            // On stop the rest of the queue gets one nonblocking attempt, so a held line does not
            // delay closing.
            WriteQueued(false);
            return;
        }
        if (m_breakRequest.exchange(false))
            SendBreak();
        // False means poll failed or a stop arrived while waiting for the line.
        if (!WriteQueued(true))
            return;
        // A request whose wake-up the writer consumed is served before waiting again.
        if (m_breakRequest || m_stopOutput)
            continue;
        pollfd wake = {m_outputWake, POLLIN, 0};
        if (PollAll(&wake, 1, -1) < 0)
            return;
        // One pass serves every signal since the last wait.
        Drain(m_outputWake);
    }
}

bool Win32Port::WriteQueued(bool waitForLine) {
    unsigned char block[kWriteBlock];
    for (;;) {
        // Once the port is in error, queued bytes are discarded and writing stops.
        if (ErrorStatus() < 0) {
            m_txQueue.Clear();
            return true;
        }
        const int n = m_txQueue.Extract(block, int(sizeof block));
        if (n == 0)
            return true;
        int done = 0;
        while (done < n) {
            const ssize_t written = write(m_fd, block + done, size_t(n - done));
            if (written > 0) {
                // A partial write is continued from where it stopped.
                done += int(written);
                continue;
            }
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0 && errno == EAGAIN) {
                if (!waitForLine)
                    return false;
                // The device takes no more for now (flow control, a slow line): wait until it does,
                // or until the port closes, which ends the thread without waiting longer.
                pollfd fds[2] = {{m_fd, POLLOUT, 0}, {m_outputWake, POLLIN, 0}};
                if (PollAll(fds, 2, -1) < 0)
                    return false;
                if (fds[1].revents & POLLIN) {
                    Drain(m_outputWake);
                    if (m_stopOutput)
                        return false;
                }
                continue;
            }
            // A write of zero bytes counts as EIO; later calls see the error status and discard
            // the queue.
            SetErrorStatus(SystemError(written < 0 ? errno : EIO));
            return true;
        }
    }
}

void Win32Port::SendBreak() {
    if (ioctl(m_fd, TIOCSBRK) != 0)
        return; // no break on this device (a pseudo-terminal)
    // The break is held for the clamped length on the output thread, which writes nothing
    // meanwhile.
    m_clock->SleepMs(unsigned(m_breakDuration.load()));
    ioctl(m_fd, TIOCCBRK);
}
