/*
 * Holds the state that every instrument shares and the helpers of step captures. Text fields start
 * as "Not Available" and the calibration date comes from the program's clock. A new interface
 * string is kept only once the driver's parser accepts it, and a failed CMM position read is
 * reported through the context's prompt.
 */
#include "instruments/Instrument.h"

#include "devices/CmmFailureText.h"
#include "devices/CmmPositionSource.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/DeviceReading.h"
#include "framework/core/ManualResetEvent.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/core/StandinMark.h"
#include "framework/core/StringTable.h"
#include "instruments/ResultCodes.h"
#include "resources/StringIds.h"

#include <ctime>

namespace {
const char kNotAvailable[] = "Not Available";
}

std::string CInstrument::GetSystemStatus() const {
    // Only a connected device answers through anything.
    return fw::MarkedStatus(m_systemStatus, m_throughStandin && m_connected);
}

CInstrument::CInstrument()
    : m_name(kNotAvailable), m_systemInfo(kNotAvailable), m_systemStatus(kNotAvailable),
      m_driverInfo(kNotAvailable), m_serialNumber(kNotAvailable), m_calDate(fw::Context().clock->Now()) {}

std::chrono::system_clock::time_point CInstrument::GetCalDate(std::string& text) const {
    const std::time_t t = std::chrono::system_clock::to_time_t(m_calDate);
    std::tm tm{};
    text.clear();
    // A failed conversion or a year before 2000 leaves the text empty, but the date itself is
    // still returned.
    if (localtime_r(&t, &tm) && tm.tm_year + 1900 >= 2000) {
        char buf[32];
        if (std::strftime(buf, sizeof buf, "%m/%d/%Y", &tm) > 0)
            text = buf;
    }
    return m_calDate;
}

int CInstrument::SetHWInterface(const std::string& hw) {
    std::string kind;
    const int result = ParseHWInterfaceString(hw, kind);
    if (result != instr::kSuccess)
        return result;
    m_hwInterface = hw;
    return instr::kSuccess;
}

bool CInstrument::IsAlive() {
    return m_connected && m_initialized;
}

void CInstrument::UpdateSystemStatus(int) {}

void CInstrument::UpdateErrorCause(int code) {
    m_errorCause = instr::ResultText(code);
}

void CInstrument::ClearErrorCause() {
    m_errorCause.clear();
}

bool CInstrument::ReadCmmPosition(CCmmPositionSource* cmm, tagCMMAXES& position) {
    std::string reason = "No CMM is connected.\n";
    enCMMStatus read = CMM_ERROR;
    // The status is assigned inside the condition so the else branch can report it; a null cmm
    // keeps CMM_ERROR and the "No CMM" reason.
    if (cmm && (read = cmm->GetPosition(position)) == CMM_READY) {
        // A position that is not a number would turn the step's average into one.
        if (fw::AllFinite({position.x, position.y, position.z}))
            return true;
        // Only x, y and z are checked; the CMM's status was READY, so it is replaced by CMM_ERROR
        // for the message.
        reason = "The CMM reported a position that is not a number.\n";
        read = CMM_ERROR;
    } else if (cmm) {
        reason = cmm->GetLastError();
    }
    // Every failure path ends in this one box, built from the status and the reason chosen above.
    ShowCaptureError(CCmmFailureText::PositionRead(read, reason), fw::LoadString(ids::kStrCmmErrorCaption));
    return false;
}

bool CInstrument::Aborted(const fw::ManualResetEvent* abort) {
    return abort && abort->IsSet();
}

void CInstrument::ShowCaptureError(const std::string& text, const std::string& caption) {
    fw::Context().prompt->Ask(text, caption, fw::MB_OK | fw::MB_ICONERROR, 0);
}
