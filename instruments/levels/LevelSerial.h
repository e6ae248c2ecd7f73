#pragma once

#include "instruments/levels/LevelBase.h"
#include "instruments/seriallink/SerialLink.h"

#include <string>

// An electronic level on a serial line (the Federal and Wyler levels): the port and the zero that
// Reset takes, shared by both; each level adds its line settings and how it is asked for one
// reading.
class CLevelSerial : public CLevelBase, protected CSerialLink {
public:
    ~CLevelSerial() override;

    std::string GetSupportedHWInterfaces() override;
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override;
    int Connect() override;
    int Disconnect() override;
    void UpdateSystemStatus(int code) override;
    void UpdateErrorCause(int code) override;

    int Reset() override;
    void regWndNotify(fw::MessageSink* window) override;
    // The reading less the zero, times the sense, in radians (the level's inch scale converted).
    int GetValueIFM(double& value) override;

    // What a failed reading gives.
    static constexpr int kReadFailed = 6;

protected:
    CLevelSerial(const char* name, const char* description);

    virtual Settings PortSettings() const = 0;
    // Called when the port has just been opened.
    virtual void OnConnected() {}
    // One reading as the level gives it: 1, or kReadFailed with the reason reported.
    virtual int ReadLevel(double& reading) = 0;
    // Initialize's end when the level cannot be used: not initialized, with the text (if any)
    // reported.
    int InitializeFailed(const std::string& text);
    // Initialize's end when the level is ready: 0, and the status of a connected level again
    // (a failed attempt before had shown "Not Initialized").
    int InitializeSucceeded();

    // Reports a failure whose error-list entry carries more than the cause (the level's reply).
    void ReportError(const std::string& cause, const std::string& entry);
    using CLevelBase::ReportError;

    static constexpr unsigned kReplyChars = 30;
    static constexpr long kReplyTimeoutMs = 500;

private:
    // ReadLevel's reading, refused unless it is a finite number.
    int ReadNumber(double& reading);

    // The level's own reading at the zero position.
    double m_zero = 0.0;
};
