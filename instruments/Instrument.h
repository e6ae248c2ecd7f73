#pragma once

#include "instruments/InstrumentTypes.h"

#include <chrono>
#include <string>

class CCmmPositionSource;
struct tagCMMAXES;

namespace fw {
class ManualResetEvent;
}

// A measuring instrument other than the CMM itself (a laser, a level, the probe amplifier): what
// the equipment manager creates, connects and initialises, and what runs, wizards and monitors
// use. Operations return 1 on success or a negative code of instruments/ResultCodes.h, with the
// reason in the error cause; none of them shows a message or throws.
class CInstrument {
public:
    CInstrument();
    virtual ~CInstrument() = default;
    CInstrument(const CInstrument&) = delete;
    CInstrument& operator=(const CInstrument&) = delete;

    bool IsConnected() const { return m_connected; }
    bool IsInitialized() const { return m_initialized; }
    std::string GetInstrumentName() const { return m_name; }
    std::string GetSystemInfo() const { return m_systemInfo; }
    // The status text as every window shows it: with " (stand-in)" while the device is connected
    // through a stand-in of the maker's library.
    std::string GetSystemStatus() const;
    // Whether the device answers through one of the program's stand-ins (simulated readings).
    bool AnswersThroughStandin() const { return m_throughStandin && m_connected; }
    std::string GetDriverInfo() const { return m_driverInfo; }
    std::string GetSerialNumber() const { return m_serialNumber; }
    std::string GetErrorCause() const { return m_errorCause; }
    void SetConfigFile(const std::string& path) { m_configFile = path; }
    // The calibration date, and in text the date as "%m/%d/%Y" (empty before the year 2000).
    std::chrono::system_clock::time_point GetCalDate(std::string& text) const;

    // The driver's interface-string template ("RS232:COM=#", "USB" ...).
    virtual std::string GetSupportedHWInterfaces() = 0;
    // Opens the device named by the interface string; 1 also when already connected.
    virtual int Connect() = 0;
    virtual int Disconnect() = 0;
    // Brings a connected device into a defined state; -10 when not connected.
    virtual int Initialize() = 0;
    virtual int SetUnits(enUnits units) = 0;
    virtual int GetUnits(enUnits& units) = 0;
    // Keeps the string when ParseHWInterfaceString accepts it (1); else returns the parse code and
    // keeps the previous string.
    virtual int SetHWInterface(const std::string& hw);
    // Connected and initialized.
    virtual bool IsAlive();
    // Checks the string and takes the driver's port from it; the kind comes back in kind.
    virtual int ParseHWInterfaceString(const std::string& hw, std::string& kind) = 0;
    // Status text from a device code (nothing for drivers without status codes).
    virtual void UpdateSystemStatus(int code);
    // Error cause from a code (the general text of the result code, unless a driver has its own).
    virtual void UpdateErrorCause(int code);
    virtual void ClearErrorCause();

protected:
    // Reads the CMM position for a step capture; on failure tells the operator (string 63006 with
    // the CMM's last error, captioned "CMM Error") and gives false.
    static bool ReadCmmPosition(CCmmPositionSource* cmm, tagCMMAXES& position);
    // The plain error box of a step capture, which runs on the data-collection worker thread.
    static void ShowCaptureError(const std::string& text, const std::string& caption);
    // Whether the run asked a step capture to stop (abort may be null).
    static bool Aborted(const fw::ManualResetEvent* abort);

    bool m_connected = false;
    bool m_initialized = false;
    std::string m_hwInterface;
    std::string m_configFile;
    std::string m_name;
    std::string m_systemInfo;
    std::string m_systemStatus;
    std::string m_driverInfo;
    std::string m_serialNumber;
    std::string m_errorCause;
    std::chrono::system_clock::time_point m_calDate;
    // Set by a driver when it connects through a library it loads.
    bool m_throughStandin = false;
};
