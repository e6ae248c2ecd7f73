#pragma once

#include "cmm/kavortcp/ProtocolKavorTcpip.h"

#include <array>
#include <string>

class CDistributedControllerEngine;

// The driver of the distributed controller, a TCP/IP controller that speaks a dialect of the
// Kavor command language: the same status words, moves, positions, probe pins and temperatures,
// but its own keywords for limits, maxima, the emergency stop, the sensor table and the kind of
// temperature compensation, and replies without prompt that may take up to 40 s. Its sensor
// numbers start at 1; 0 means no sensor.
class CProtocolDistributedController : public CProtocolKavorTcpip {
public:
    // Offered in the address prompt when no address is stored.
    static constexpr const char* kDefaultAddress = "192.168.0.10";

    CProtocolDistributedController();
    ~CProtocolDistributedController() override;

    using CProtocolKavorTcpip::GetPosition;
    using CProtocolKavorTcpip::MoveTo;

    enCMMStatus Connect(unsigned port) override;
    std::string GetCmmSerialNo() override;
    enCMMStatus GetLimits(tagCMMLIMITS& limits, enLimitsType type) override;
    enCMMStatus GetEStopState(int& inEStop) override;
    enCMMStatus GetMaxVel(float& x, float& y, float& z, float& w, float& a5, float& a6) override;
    enCMMStatus GetMaxAccel(float& x, float& y, float& z, float& w, float& a5, float& a6) override;
    enCMMStatus GetTempComp(enTempCompType& type) override;
    enCMMStatus SetTempCompEnabled(int enabled) override;
    enCMMStatus SetVolComp(int enabled) override;
    enCMMStatus SetupMoveParam(const tagMOVEPARAM& param) override;
    enCMMStatus MoveTo(float x, float y, float z, float w, int queueWhileBusy) override;
    enCMMStatus MoveBy(float dx, float dy, float dz, float dw, int queueWhileBusy) override;
    enCMMStatus GetPosition(tagCMMPOS& position) override;
    enCMMStatus UpdateSensorID() override;
    // Every configured sensor whose temperature lies outside 10 to 40 degrees Celsius counts as
    // not working; the message always holds the heading.
    enCMMStatus CheckAllSensors(std::array<int, 32>& ids, int& count, std::string& message) override;
    // All 32 channels within one reply time-out together: a controller that answers no channel
    // holds a run start for that time-out, not for one time-out per channel.
    enCMMStatus GetAllTemps(std::array<double, 32>& temps) override;

protected:
    bool StopReadingTemps() const override;

private:
    CDistributedControllerEngine& Engine() const;
};
