#pragma once

#include "standins/cmmcontroller/MachineConfig.h"

#include <array>
#include <functional>
#include <mutex>
#include <string>

namespace cmm_standin {

// The machine behind a simulated controller: four axes that move at their set speeds over
// simulated time, within their software limits; homing, the emergency stop and a servo error stop
// them. Every controller dialect asks it the same questions; it knows nothing of any wire format.
// Thread-safe: the line's thread commands it while a test or a fault reads it.
class CMachineModel {
public:
    using Position = std::array<double, 4>; // X, Y, Z, W
    enum class State { kReady, kMoving, kHoming, kError };

    // now: simulated seconds (any origin); by default the real time times timeScale.
    explicit CMachineModel(MachineConfig config = {}, double timeScale = 1.0);
    void SetTimeSource(std::function<double()> now);
    // moved is called with the position at once and then whenever the machine is found come to rest
    // (a move or homing ended, an E-stop or a servo error stopped it), before the question that
    // found it is answered; an empty function stops it. It must return at once. Until inPlace,
    // when given, says that the stand-ins that follow the machine can see where it came to rest,
    // the machine reports itself still moving or homing.
    void OnMoved(std::function<void(const Position&)> moved, std::function<bool()> inPlace = {});

    const MachineConfig& Config() const { return m_config; }

    State GetState();
    bool IsHomed();
    bool InEStop();
    Position GetPosition();
    // The servo error text while the machine is in error, else empty.
    std::string ErrorText();

    // Starts an absolute move; false, with the reason, when the machine cannot make it (in E-stop,
    // in error, not homed, a target beyond the limits, an axis that would move without a speed).
    bool MoveTo(const Position& target, std::string& why);
    // The next move stops half way with a servo error.
    void FailNextMove();
    bool StartHoming(std::string& why);
    void EStop();
    // Clears a servo error: the machine stays where it stopped.
    void ClearError();

    // Speeds and accelerations of X, Y, Z, W; a value below zero keeps the axis's own. False, with
    // the reason, for a value of zero or above the maximum.
    bool SetSpeeds(const std::array<double, 4>& speeds, std::string& why);
    bool SetAccels(const std::array<double, 4>& accels, std::string& why);
    std::array<double, 4> Speeds();
    std::array<double, 4> Accels();

    // Channel 1 to 32, degrees Celsius.
    double Temperature(int channel) const;

private:
    // Brings the motion up to now; caller holds the mutex.
    void Advance();
    // Tells where the machine came to rest; caller holds the mutex.
    void Stopped();
    double Now() const;
    // Simulated seconds an axis needs for a distance at its speed and acceleration.
    static double TravelTime(double distance, double speed, double accel);

    MachineConfig m_config;
    const double m_timeScale;
    std::function<double()> m_now;
    std::function<void(const Position&)> m_moved;
    std::function<bool()> m_inPlace;
    // What the machine was doing before it last came to rest: what it reports until inPlace.
    State m_cameToRestFrom = State::kReady;
    std::mutex m_mutex;
    State m_state = State::kReady;
    bool m_homed;
    bool m_eStop = false;
    double m_eStopSince = 0.0;
    bool m_failNextMove = false;
    std::string m_error;
    Position m_position;
    Position m_from{};
    Position m_to{};
    double m_start = 0.0;
    double m_duration = 0.0;
    // A failing move stops at this fraction of its way.
    double m_stopAt = 1.0;
    std::array<double, 4> m_speed;
    std::array<double, 4> m_accel;
};

} // namespace cmm_standin
