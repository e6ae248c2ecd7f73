#pragma once

#include "laserlibs/tallyport/CardAccess.h"
#include "laserlibs/tallyport/PC10Host.h"
#include "laserlibs/tallyport/PC10Status.h"
#include "laserlibs/tallyport/TallyportApi.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The PC10 interface card with its ML10 laser head and, optionally, the EC10 environment unit.
// The card speaks single bytes: a command byte, then a fixed number of reply bytes, or a fixed
// number of argument bytes and the card's handshake. Operations give 0 or a negative code whose
// text ErrHandling gives. One object owns the card while it is connected, so it cannot be copied.
class TALLYPORT_API PC10BoardISA {
public:
    PC10BoardISA();
    explicit PC10BoardISA(const PC10Host& host);
    virtual ~PC10BoardISA();
    PC10BoardISA(const PC10BoardISA&) = delete;
    PC10BoardISA& operator=(const PC10BoardISA&) = delete;

    int Connect();
    int Disconnect();
    // Refuses a laser whose status bytes report a fault (-2 to -6).
    int Initialize();
    int IsInitialized() const { return m_initialized; }
    // Why the card could not be opened by the last Connect.
    std::string LastCardError() const { return m_lastCardError; }

    // Settings: each ends with the datum step.
    int SetEC10Mode(int mode);        // 1 automatic, 2 manual
    int SetAveraging(int mode);       // 1 none, 2 long, 3 short
    int SetMeasurementMode(int mode); // 1 linear, 2 angle, 3 velocity, 4 short, 5 long straightness
    int SetDirSns(int sense);         // 1 positive, 2 negative, 3 toggle
    int SetUnits(int units);          // 1 metric, 2 inch, 3 toggle
    int SetLaserPreset(float value);
    int SetExpanCoef(float coefficient); // ppm per degree Celsius
    int SetZeros();
    // The card takes no manual environment values: these only perform the datum step.
    int SetManAirPressure(float value);
    int SetManAirTemp(float value);
    int SetManAirHumidity(float value);
    int SetManMatTemp(float value);
    // Resets the card and waits 15 s for it to come back.
    void Reset();

    // Identity texts, copied into the caller's buffer of the given size.
    int GetML10Version(char* text, size_t size);
    int GetEC10Version(char* text, size_t size);
    int GetPC10Version(char* text, size_t size);
    void GetSensorType(char* text, size_t size) const;
    void GetManufacturerName(char* text, size_t size) const;
    void GetDriverObject(char* text, size_t size) const;
    void GetDriverRevision(char* text, size_t size) const;
    void GetDriverPlatform(char* text, size_t size) const;
    void GetDriverRelease(char* text, size_t size) const;

    // Readers: each asks the card and keeps what it answered; a failed read keeps the old value.
    int UpdateLaserValue();
    int UpdateSignalStrength();
    int UpdateAirTemp();
    int UpdateAirPressure();
    int UpdateAirHumidity();
    int UpdateAvgMatTemp();
    int UpdateMatTemp(unsigned sensor); // 1..3
    int UpdateExpanCoef();
    int UpdateEFactor();
    int UpdateStatus();
    // Stop at the first reader that fails.
    int UpdateAll();
    int UpdateEnvironment();

    // The kept values.
    int GetPerSigStrength() const { return m_signalStrength; }
    float GetLaserValue() const { return m_laserValue; }
    float GetAirHum() const { return m_airHumidity; }
    float GetAirPress() const { return m_airPressure; } // mmHg
    float GetAirTemp() const { return m_airTemperature; }
    float GetMatTemp1() const { return m_materialTemperature[0]; }
    float GetMatTemp2() const { return m_materialTemperature[1]; }
    float GetMatTemp3() const { return m_materialTemperature[2]; }
    float GetAvgMatTemp() const { return m_avgMaterialTemperature; }
    float GetEnvFactor() const { return m_environmentFactor; }
    float GetExpanCoef() const { return m_expansionCoefficient; }

    int GetML10Status() const { return m_status.ml10Status; }
    int GetML10Status(char* text, size_t size) const;
    int GetML10Mode() const { return m_status.measMode; }
    int GetML10Mode(char* text, size_t size) const;
    int GetEC10Status() const { return m_status.ec10Status; }
    int GetEC10Status(char* text, size_t size) const;
    int GetEC10Mode() const { return m_status.ec10Mode; }
    int GetEC10Mode(char* text, size_t size) const;
    int GetDirSns() const { return m_status.dirSense; }
    int GetDirSns(char* text, size_t size) const;
    int GetAvgMode() const { return m_status.avgMode; }
    int GetAvgMode(char* text, size_t size) const;
    int GetUnits() const { return m_status.units; }
    int GetUnits(char* unit, size_t unitSize, char* system, size_t systemSize) const;

    // The text of a code.
    static void ErrHandling(int code, char* text, size_t size);
    // Shows the text of a code other than 0 in an error box.
    void ErrHandling(int code) const;

private:
    // 0 with the byte, or the time-out code (the operator is told once).
    int ReadByte(uint8_t& byte);
    int WriteByte(uint8_t byte);
    int HandShake();
    // A command byte followed by the card's handshake.
    int Command(uint8_t command);
    int Datum();
    // The four status bytes; needs only the connection.
    int GetStatus(uint8_t bytes[4]);
    // A command and its reply of n bytes.
    int Ask(uint8_t command, size_t n, std::string& reply);
    // A command whose reply of n bytes is a decimal number.
    int AskNumber(uint8_t command, size_t n, float& value);
    // Wait for the card's data-ready bit, or for it to be neither busy nor holding a reply (a
    // stale reply is read and dropped); false at the time limit.
    bool WaitForReply();
    bool WaitUntilWritable();
    int VersionReply(std::string& reply);
    uint64_t NowSeconds() const;

    PC10Host m_host;
    std::unique_ptr<fw::Clock> m_ownClock;
    CardConnection m_card;
    std::string m_lastCardError;

    int m_initialized = 0;
    int m_connected = 0;
    int m_timeout = 2; // seconds
    int m_signalStrength = 0;
    PC10Status m_status;
    float m_laserValue = 0;
    float m_airHumidity = 0;
    float m_airPressure = 0;
    float m_airTemperature = 0;
    float m_materialTemperature[3] = {0, 0, 0};
    float m_avgMaterialTemperature = 0;
    float m_environmentFactor = 0;
    float m_expansionCoefficient = 0;
    std::string m_revision;
};
