#pragma once

#include "framework/core/DispatchDriver.h"

#include <array>
#include <cstdint>
#include <string>

// The bridge object to the Ventrix measuring software as the CMM driver calls it: one typed call
// per member of the bridge, by its fixed dispatch id. A call that the bridge could not take (it
// raised an error, or there is no object) gives -1 and keeps the reason for CallError.
class CVentrixDriver {
public:
    static constexpr int32_t kCallFailed = -1;

    // Creates "VentrixToOrvane.Driver"; false with the reason in CallError.
    bool CreateDispatch();
    void ReleaseDispatch() { m_object.ReleaseDispatch(); }
    bool IsAttached() const { return m_object.IsAttached(); }

    int32_t Connect();
    int32_t Disconnect();
    int32_t ReConnect();
    int32_t GetPosition(double& x, double& y, double& z);
    int32_t MoveTo(double x, double y, double z);
    int32_t SetupProbePin(double x, double y, double z);
    int32_t GetProbePin(double& x, double& y, double& z);
    // X plus, Y plus, Z plus, X minus, Y minus, Z minus.
    int32_t GetLimits(std::array<double, 6>& limits);
    int32_t SetLimits(const std::array<double, 6>& limits);
    int32_t SetupPerMaxVel(double percent);
    int32_t GetMaxVel(double& speed);
    int32_t SetupPerMaxAccel(double x, double y, double z);
    int32_t GetMaxAccel(double& x, double& y, double& z);
    int32_t GetTempComp(int32_t& kind);
    int32_t GetAccel(double& x, double& y, double& z);
    bool GetVolcomp(bool& on);
    bool PutVolcomp(bool on);
    bool GetCmmSerialNo(std::string& serial);
    bool PutCmmSerialNo(const std::string& serial);
    std::string GetLastError();

    const std::string& CallError() const { return m_callError; }

private:
    int32_t Method(fw::DispId id, std::vector<fw::Variant> args);

    fw::DispatchDriver m_object;
    std::string m_callError;
};
