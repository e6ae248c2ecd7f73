/*
 * Simulates a four-axis machine whose state moves on lazily. Every query or command takes the
 * mutex and calls Advance, which places each axis along a straight line from m_from to m_to by the
 * share of m_duration elapsed on the clock. MoveTo and StartHoming set up that line; Advance ends
 * it as ready, homed, or with a servo error at the halfway point armed by FailNextMove. Stopped
 * tells the OnMoved listener where the machine came to rest. The clock is steady_clock times
 * timeScale unless SetTimeSource replaces it.
 */
#include "standins/cmmcontroller/MachineModel.h"

#include "framework/core/Format.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace cmm_standin {

namespace {

const char* const kAxisNames[4] = {"X", "Y", "Z", "W"};

} // namespace

CMachineModel::CMachineModel(MachineConfig config, double timeScale)
    : m_config(std::move(config)), m_timeScale(timeScale > 0.0 ? timeScale : 1.0), m_homed(m_config.homed) {
    for (size_t i = 0; i < 4; ++i) {
        m_position[i] = m_config.axes[i].position;
        m_speed[i] = m_config.axes[i].speed;
        m_accel[i] = m_config.axes[i].accel;
    }
    const auto origin = std::chrono::steady_clock::now();
    m_now = [origin, scale = m_timeScale] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count() * scale;
    };
}

void CMachineModel::SetTimeSource(std::function<double()> now) {
    std::lock_guard lock(m_mutex);
    m_now = std::move(now);
}

// The listener hears the current position at once, so it starts in step. Both callbacks run with
// m_mutex held, so they must not call back into the model.
void CMachineModel::OnMoved(std::function<void(const Position&)> moved, std::function<bool()> inPlace) {
    std::lock_guard lock(m_mutex);
    m_moved = std::move(moved);
    m_inPlace = std::move(inPlace);
    if (m_moved)
        m_moved(m_position);
}

// Unlocked; every caller here already holds m_mutex, which guards m_now against SetTimeSource.
double CMachineModel::Now() const {
    return m_now();
}

// A trapezoidal profile: ramping up takes speed/accel seconds and speed²/(2·accel) mm, and ramping
// down the same. With speed 50 and accel 500 the ramps need 5 mm, so 100 mm takes 100/50 + 50/500
// = 2.1 s. A 1.25 mm move never reaches full speed and takes 2·√(1.25/500) = 0.1 s.
double CMachineModel::TravelTime(double distance, double speed, double accel) {
    distance = std::fabs(distance);
    if (distance == 0.0)
        return 0.0;
    if (accel <= 0.0)
        return distance / speed;
    // Up to speed and down again; a short move never reaches it.
    const double ramp = speed * speed / accel;
    if (distance >= ramp)
        return distance / speed + speed / accel;
    return 2.0 * std::sqrt(distance / accel);
}

void CMachineModel::Advance() {
    const double now = Now();
    // An E-stop releases by itself once eStopReleaseSeconds of simulated time have passed since
    // the last EStop call.
    if (m_eStop && now - m_eStopSince >= m_config.eStopReleaseSeconds)
        m_eStop = false;
    if (m_state != State::kMoving && m_state != State::kHoming)
        return;
    // A 2 s move checked 0.5 s in gives 0.25, so every axis stands a quarter of the way. A zero
    // duration counts as arrived at once.
    const double fraction = m_duration > 0.0 ? std::min(1.0, (now - m_start) / m_duration) : 1.0;
    const double reached = std::min(fraction, m_stopAt);
    for (size_t i = 0; i < 4; ++i)
        m_position[i] = m_from[i] + (m_to[i] - m_from[i]) * reached;
    // With m_stopAt at 0.5, the axes freeze halfway; once the fraction reaches 0.5 the move ends
    // in kError and m_stopAt goes back to 1 for the next move.
    if (fraction < m_stopAt)
        return;
    // Remembers whether a move or a homing ended, so GetState can keep reporting it until the
    // in-place listener agrees.
    m_cameToRestFrom = m_state;
    if (m_stopAt < 1.0) {
        m_state = State::kError;
        m_error = "Servo error on the X axis: following error too large";
        m_stopAt = 1.0;
    } else {
        if (m_state == State::kHoming)
            m_homed = true;
        m_state = State::kReady;
    }
    Stopped();
}

void CMachineModel::Stopped() {
    if (m_moved)
        m_moved(m_position);
}

CMachineModel::State CMachineModel::GetState() {
    std::lock_guard lock(m_mutex);
    Advance();
    // With an in-place check installed, the model may already be ready while GetState still says
    // moving or homing. The check is asked again on each call until it returns true, and never
    // again once it has.
    if (m_state == State::kReady && m_cameToRestFrom != State::kReady && m_inPlace) {
        if (!m_inPlace())
            return m_cameToRestFrom;
        m_cameToRestFrom = State::kReady;
    }
    return m_state;
}

bool CMachineModel::IsHomed() {
    std::lock_guard lock(m_mutex);
    Advance();
    return m_homed;
}

bool CMachineModel::InEStop() {
    std::lock_guard lock(m_mutex);
    Advance();
    return m_eStop;
}

CMachineModel::Position CMachineModel::GetPosition() {
    std::lock_guard lock(m_mutex);
    Advance();
    return m_position;
}

std::string CMachineModel::ErrorText() {
    std::lock_guard lock(m_mutex);
    Advance();
    return m_state == State::kError ? m_error : std::string();
}

bool CMachineModel::MoveTo(const Position& target, std::string& why) {
    std::lock_guard lock(m_mutex);
    Advance();
    // The reasons are checked in a fixed order: E-stop, servo error, busy, not homed, then each
    // axis from X to W.
    if (m_eStop) {
        why = "E-stop active";
        return false;
    }
    if (m_state == State::kError) {
        why = "clear the servo error first";
        return false;
    }
    if (m_state != State::kReady) {
        why = "the machine is busy";
        return false;
    }
    if (!m_homed) {
        why = "the machine is not homed";
        return false;
    }
    double duration = 0.0;
    for (size_t i = 0; i < 4; ++i) {
        const MachineConfig::Axis& axis = m_config.axes[i];
        if (!std::isfinite(target[i]) || target[i] < axis.minus || target[i] > axis.plus) {
            why = fw::Format("the %s target %.3f lies outside the software limits %.3f to %.3f",
                             kAxisNames[i], target[i], axis.minus, axis.plus);
            return false;
        }
        const double distance = target[i] - m_position[i];
        // An axis with no speed may still take part when it does not have to move.
        if (distance != 0.0 && m_speed[i] <= 0.0) {
            why = fw::Format("the %s axis has no speed", kAxisNames[i]);
            return false;
        }
        // The slowest axis sets the duration; since Advance uses one shared fraction, every axis
        // arrives at the same moment.
        duration = std::max(duration, TravelTime(distance, m_speed[i], m_accel[i]));
    }
    m_from = m_position;
    m_to = target;
    m_start = Now();
    m_duration = duration;
    m_state = State::kMoving;
    // Only a move that is accepted uses up the armed failure; a refused MoveTo leaves it armed.
    if (m_failNextMove) {
        m_failNextMove = false;
        m_stopAt = 0.5;
    }
    return true;
}

void CMachineModel::FailNextMove() {
    std::lock_guard lock(m_mutex);
    m_failNextMove = true;
}

bool CMachineModel::StartHoming(std::string& why) {
    std::lock_guard lock(m_mutex);
    Advance();
    if (m_eStop) {
        why = "E-stop active";
        return false;
    }
    // Homing is allowed from a servo error, and setting kHoming clears that error.
    if (m_state == State::kMoving || m_state == State::kHoming) {
        why = "the machine is busy";
        return false;
    }
    // Homing runs to the reference marks at 0 and takes its time whatever the distance.
    m_from = m_position;
    m_to = Position{};
    for (size_t i = 0; i < 4; ++i)
        m_to[i] = std::clamp(0.0, m_config.axes[i].minus, m_config.axes[i].plus);
    m_start = Now();
    m_duration = m_config.homingSeconds;
    m_state = State::kHoming;
    // The reference is lost from the start and comes back only when Advance completes the homing.
    m_homed = false;
    return true;
}

void CMachineModel::EStop() {
    std::lock_guard lock(m_mutex);
    Advance();
    // Advance has already run, so the axes stay where the interrupted move had brought them.
    // Calling EStop again restarts the release timer.
    m_eStop = true;
    m_eStopSince = Now();
    // A homing broken off leaves the machine without its reference.
    if (m_state == State::kHoming)
        m_homed = false;
    if (m_state == State::kMoving || m_state == State::kHoming) {
        // An interrupted move ends ready rather than in error, and still goes through the in-place
        // handshake.
        m_cameToRestFrom = m_state;
        m_state = State::kReady;
        Stopped();
    }
}

void CMachineModel::ClearError() {
    std::lock_guard lock(m_mutex);
    Advance();
    if (m_state == State::kError)
        m_state = State::kReady;
}

bool CMachineModel::SetSpeeds(const std::array<double, 4>& speeds, std::string& why) {
    std::lock_guard lock(m_mutex);
    // Negative entries leave an axis as it is; zero or anything above the axis maximum is refused.
    // Every entry is checked before any is set, so one bad entry changes nothing.
    for (size_t i = 0; i < 4; ++i)
        if (speeds[i] >= 0.0 && !(speeds[i] > 0.0 && speeds[i] <= m_config.axes[i].maxSpeed)) {
            why = fw::Format("the %s speed %.1f is not above 0 and at most %.1f", kAxisNames[i], speeds[i],
                             m_config.axes[i].maxSpeed);
            return false;
        }
    for (size_t i = 0; i < 4; ++i)
        if (speeds[i] > 0.0)
            m_speed[i] = speeds[i];
    return true;
}

bool CMachineModel::SetAccels(const std::array<double, 4>& accels, std::string& why) {
    std::lock_guard lock(m_mutex);
    // The same rules as for speeds: negative keeps an axis, and zero or above maxAccel is refused.
    for (size_t i = 0; i < 4; ++i)
        if (accels[i] >= 0.0 && !(accels[i] > 0.0 && accels[i] <= m_config.axes[i].maxAccel)) {
            why = fw::Format("the %s acceleration %.1f is not above 0 and at most %.1f", kAxisNames[i],
                             accels[i], m_config.axes[i].maxAccel);
            return false;
        }
    for (size_t i = 0; i < 4; ++i)
        if (accels[i] > 0.0)
            m_accel[i] = accels[i];
    return true;
}

std::array<double, 4> CMachineModel::Speeds() {
    std::lock_guard lock(m_mutex);
    return m_speed;
}

std::array<double, 4> CMachineModel::Accels() {
    std::lock_guard lock(m_mutex);
    return m_accel;
}

// Base 20 and channel 3 give 20.03 °C. No lock is taken, because only the configuration is read
// and nothing here changes it after construction.
double CMachineModel::Temperature(int channel) const {
    return m_config.temperatureBase + channel / 100.0;
}

} // namespace cmm_standin
