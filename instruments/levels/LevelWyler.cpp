/*
 * Reads a level that answers "P" with counter, channel and value. ReadLevel splits the reply at
 * blanks and refuses error, five-part and other malformed replies. It then polls until the counter
 * differs from the last one seen, giving up after 30 attempts. The counter is forgotten on each
 * new connection, so the first read after connecting records the counter and then waits for it to
 * move.
 */
#include "instruments/levels/LevelWyler.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "instruments/ResultCodes.h"

#include <sstream>
#include <vector>

namespace {
constexpr int kMaxAttempts = 30;
constexpr unsigned kSameCounterWaitMs = 30;

std::vector<std::string> SplitAtBlanks(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> parts;
    for (std::string part; in >> part;)
        parts.push_back(part);
    return parts;
}
} // namespace

CLevelWyler::CLevelWyler() : CLevelSerial("Wyler Level", "Description:\tWyler Level\n") {}

Settings CLevelWyler::PortSettings() const {
    return LineSettings(9600, 'N', 7, 2, 1, 1, 0, 0, 0);
}

void CLevelWyler::OnConnected() {
    m_lastCounter = -1;
}

int CLevelWyler::Initialize() {
    if (!m_connected)
        return instr::kErrNotConnected;
    // Set before the test reading, which GetValueIFM would otherwise refuse.
    m_initialized = true;
    double value = 0.0;
    if (GetValueIFM(value) != instr::kSuccess)
        return InitializeFailed(std::string());
    return InitializeSucceeded();
}

int CLevelWyler::ReadLevel(double& reading) {
    for (int attempts = 0;;) {
        SendText("P");
        std::string reply;
        ReceiveText(reply, kReplyChars, kReplyTimeoutMs, "\r");
        if (reply.empty()) {
            ReportError("No Response");
            return kReadFailed;
        }
        // A reply starting with 9 is the level's error report, logged together with the reply.
        if (reply[0] == '9') {
            const std::string cause = "Level has an Error condition\r";
            ReportError(cause, cause + reply);
            return kReadFailed;
        }
        const std::vector<std::string> parts = SplitAtBlanks(reply);
        if (parts.size() != 3) {
            const std::string cause = parts.size() == 5
                                          ? "Level does not appear to be in differential mode:\r"
                                          : "Invalid Response:\r";
            ReportError(cause, cause + reply);
            return kReadFailed;
        }

        const int counter = fw::ToInt(parts[0]);
        // With no counter remembered, the first reply's counter becomes the one to move past.
        if (m_lastCounter == -1)
            m_lastCounter = counter;
        // An unchanged counter means no new measurement yet, so wait 30 ms before asking again.
        if (counter == m_lastCounter)
            fw::Context().clock->SleepMs(kSameCounterWaitMs);
        reading = fw::ToDouble(parts[2]);
        // The 31st poll fails even if its counter is new, so only polls 1 to 30 can succeed.
        if (++attempts > kMaxAttempts) {
            const std::string cause = "Readings have not updated after 30 attempts.\r";
            ReportError(cause, cause + reply);
            return kReadFailed;
        }
        if (counter != m_lastCounter) {
            m_lastCounter = counter;
            return instr::kSuccess;
        }
    }
}

std::string CLevelWyler::GetSystemInfo() {
    if (!m_initialized)
        return std::string();
    return "Version: No data available\r";
}
