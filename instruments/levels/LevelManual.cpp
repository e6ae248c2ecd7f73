/*
 * Drives a level whose readings the operator types. Connecting and initializing only set flags.
 * Each reading is asked for through the application's prompt, starting from the last value typed,
 * and is turned from microradians into radians with the sense applied. Capture1Ddata takes the CMM
 * position first and then asks for the reading.
 */
#include "instruments/levels/LevelManual.h"

#include "devices/CmmPositionSource.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/Prompt.h"
#include "instruments/HWInterfaceString.h"
#include "instruments/ResultCodes.h"

#include <cmath>

namespace {
const char kInterface[] = "MAN";
const char kEntryPrompt[] =
    "Enter the Level Reading (in MicroRadians)\n\nSelect the green check box or press the ENTER key";
} // namespace

CLevelManual::CLevelManual()
    : CLevelBase("Manual Level", "Description:\tManual Entry Level\n", "Driver Object:\tNone", "Manual") {}

std::string CLevelManual::GetSupportedHWInterfaces() {
    return kInterface;
}

int CLevelManual::ParseHWInterfaceString(const std::string& hw, std::string& kind) {
    return CHWInterfaceString::ParseOwn(hw, kInterface, kind);
}

int CLevelManual::Connect() {
    m_connected = true;
    m_systemStatus = "Connected";
    return instr::kSuccess;
}

int CLevelManual::Disconnect() {
    m_connected = false;
    m_initialized = false;
    m_systemStatus = "Not Connected";
    // Returns kDisconnected, not the success code, as the serial levels do.
    return kDisconnected;
}

int CLevelManual::Initialize() {
    if (!m_connected)
        return instr::kErrNotConnected;
    m_initialized = true;
    return 0;
}

int CLevelManual::Reset() {
    return instr::kSuccess;
}

void CLevelManual::regWndNotify(fw::MessageSink*) {}

std::string CLevelManual::GetSystemInfo() {
    return m_systemInfo + m_driverInfo;
}

int CLevelManual::ManualDataEntry() {
    return 1;
}

int CLevelManual::GetValueIFM(double& value) {
    // The last answer, with one decimal, is offered as the default text; 0.0 before the first.
    std::string text = fw::FormatShown("%4.1f", m_lastValue);
    for (;;) {
        // Cancelling the prompt or clearing the field ends the loop with kErrArgument.
        if (!fw::Context().prompt->Input(kEntryPrompt, text) || text.empty())
            return instr::kErrArgument;
        bool whole = false;
        const double typed = fw::ToDouble(text, &whole);
        // Anything but a number is asked again, with the text as typed to correct.
        if (whole && std::isfinite(typed)) {
            m_lastValue = typed;
            // Example: typing 25 with a negative sense gives 25 * 1e-06 * -1 = -2.5e-05 rad.
            value = m_lastValue * 1e-06 * Sense();
            return instr::kSuccess;
        }
    }
}

int CLevelManual::Capture1Ddata(unsigned, CCmmPositionSource* cmm, double, int, double& x, double& y,
                                double& z, double& value, const fw::ManualResetEvent*) {
    tagCMMAXES pos;
    // No reading is asked for when the CMM position cannot be read; 0 is returned.
    if (!ReadCmmPosition(cmm, pos))
        return 0;
    x = pos.x;
    y = pos.y;
    z = pos.z;
    return GetValueIFM(value);
}
