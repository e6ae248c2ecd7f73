#pragma once

#include "instruments/Instrument.h"
#include "instruments/seriallink/SerialLink.h"

// The probe amplifier TNK 1025 on a serial line, read by the straightness-indicator test against
// the laser: an ENQ byte asks for the probe's current value, which comes back as one line.
class CAmpTnk1025 : public CInstrument, protected CSerialLink {
public:
    CAmpTnk1025();
    ~CAmpTnk1025() override;

    std::string GetSupportedHWInterfaces() override;
    int Connect() override;
    int Disconnect() override;
    int Initialize() override;
    int SetUnits(enUnits units) override;
    int GetUnits(enUnits& units) override;
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override;
    void UpdateSystemStatus(int code) override;
    void UpdateErrorCause(int code) override;

    // Reads the probe: 1, -40 when the line failed, -50 when the amplifier did not answer in time.
    int Capture(unsigned flags);
    // The value of the last successful capture.
    double GetSensor() const { return m_value; }

private:
    double m_value = 0.0;
};
