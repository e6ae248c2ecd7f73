#pragma once

#include "bridge/BridgeAccess.h"
#include "bridge/BridgeForms.h"
#include "bridge/BridgeSettings.h"
#include "bridge/OwnerCalls.h"
#include "framework/core/ComponentHost.h"
#include "framework/core/DispatchTable.h"

#include <array>
#include <memory>
#include <string>

// The bridge to the Ventrix CMM measuring software: the main program's Ventrix driver drives the
// CMM through this object, which performs every operation by editing and executing the commands of
// the part program "Orvane.prg" in the running Ventrix. Machine data that Ventrix does not report
// are kept in the bridge's settings and collected in its parameter form; a manual machine is moved
// by the operator with the positioning form. Members return the CMM status (0, 2, 5 or 6).
class Driver : public fw::DispatchTable, private BridgeAccess {
public:
    Driver(fw::ComponentHost& host, std::unique_ptr<BridgeForms> forms);
    ~Driver() override;

    static constexpr char kProgramName[] = "Orvane.prg";

private:
    void AddMembers();

    int32_t Connect();
    int32_t ReConnect();
    int32_t Disconnect();
    int32_t GetPosition(double& x, double& y, double& z);
    int32_t MoveTo(double x, double y, double z);
    int32_t SetupProbePin(double x, double y, double z);
    int32_t GetProbePin(double& x, double& y, double& z);
    int32_t GetLimits(std::array<double, 6>& limits);
    int32_t SetLimits(const std::array<double, 6>& limits);
    int32_t SetupPerMaxVel(double percent);
    int32_t SetupPerMaxAccel(double x, double y, double z);
    int32_t GetAccel(double& x, double& y, double& z);
    int32_t GetMaxVel(double& speed);
    void PutVolcomp(bool on);
    std::string FirmwareVersion();

    // The steps of Connect up to the loaded part program with its commands; false with LastError set.
    bool AttachVentrix();
    bool LoadPartProgram();
    bool FindCommands();
    void ReadConnectSettings();
    // The tip at position 1 of the probe in use; none with LastError set (texts[0..2]: no probe,
    // tip collection, tip).
    fw::DispatchPtr FindTip(const char* const texts[3], fw::DispatchPtr& probes);
    void Settle();
    int32_t Fail(const std::string& text, int32_t status = 2);
    // A step of Connect that failed: false with the text in LastError.
    bool Refuse(const std::string& text);

    // Reads a number setting; a text that is no number raises once and is replaced by def.
    double Setting(const std::string& name, double def);
    // A speed or acceleration percentage setting (default 100); one outside 0 to 100 (an
    // acceleration also at 0) raises once and is replaced by the default.
    double Percentage(const std::string& name, bool zeroAllowed);
    // A whole-number setting from low to high; one outside them raises once and is replaced by def.
    int32_t WholeSetting(const std::string& name, int low, int high, int def);

    int32_t ReadPosition(double& x, double& y, double& z) override;
    int32_t ReadLimits(std::array<double, 6>& limits) override;
    void ServeUntil(const std::function<void()>& start, const std::atomic<bool>& done) override;

    fw::ComponentHost& m_host;
    std::unique_ptr<BridgeForms> m_forms;
    OwnerCalls m_ownerCalls;

    bool m_isConnected = false;
    fw::DispatchPtr m_application;
    std::string m_lastError;
    fw::DispatchPtr m_moveCommand;
    fw::DispatchPtr m_moveSpeedCommand;
    fw::DispatchPtr m_readPointCommand;
    fw::DispatchPtr m_accelCommand;
    fw::DispatchPtr m_partProgram;
    std::array<double, 3> m_offset{0.0, 0.0, 0.0};
    double m_maxAccel = 0.0;
    int32_t m_tempComp = 0;
    double m_perMaxVel = 0.0;
    bool m_volcomp = false;
    bool m_reconnecting = false;
    float m_setTime = 0.0f;
    bool m_manual = false;
};
