/*
 * Talks to one level over the serial line. Initialize checks that a reading can be taken and that
 * the set-up reply names radians and A-B mode. ReadLevel turns the reply to "?" into a number, and
 * GetSystemInfo puts the version reply in front of the fixed description.
 */
#include "instruments/levels/LevelFederal.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "instruments/ResultCodes.h"

#include <algorithm>

CLevelFederal::CLevelFederal() : CLevelSerial("Federal Level", "Description:\tFederal Level\n") {}

Settings CLevelFederal::PortSettings() const {
    return LineSettings(9600, 'N', 8, 1, 0, 0, 0, 0, 0);
}

int CLevelFederal::Initialize() {
    if (!m_connected)
        return instr::kErrNotConnected;
    // Set before the test reading, since GetValueIFM refuses an uninitialized level;
    // InitializeFailed clears it again.
    m_initialized = true;
    double value = 0.0;
    if (GetValueIFM(value) != instr::kSuccess)
        return InitializeFailed("Failed to read level during initialization");

    SendText("S");
    // The set-up reply is read after a half-second pause, up to 300 characters within 2000 ms.
    fw::Context().clock->SleepMs(500);
    std::string setup;
    ReceiveText(setup, 300, 2000);
    if (setup.find("RADS") == std::string::npos)
        return InitializeFailed(
            fw::Format("Level Units are not set to Radians or device is in continuous mode. Response was:%s",
                       setup.c_str()));
    if (setup.find("BOTH") == std::string::npos)
        return InitializeFailed("Level is not in A-B mode");
    return InitializeSucceeded();
}

int CLevelFederal::ReadLevel(double& reading) {
    SendText("?");
    std::string reply;
    ReceiveText(reply, kReplyChars, kReplyTimeoutMs, "\r");
    if (reply.empty()) {
        ReportError("No Response");
        return kReadFailed;
    }
    // Blanks are dropped before parsing, so digits split by blanks read as one number.
    reply.erase(std::remove(reply.begin(), reply.end(), ' '), reply.end());
    reading = fw::ToDouble(reply);
    return instr::kSuccess;
}

std::string CLevelFederal::GetSystemInfo() {
    if (!m_initialized)
        return std::string();
    SendText("V");
    std::string version;
    ReceiveText(version, kReplyChars, kReplyTimeoutMs, "\r");
    version.erase(std::remove(version.begin(), version.end(), '\n'), version.end());
    return "Version:" + version + "\n" + m_systemInfo + m_driverInfo;
}
