#pragma once

#include <array>
#include <string>

namespace cmm_standin {

// What the simulated machine is: its axes (travel, speeds, accelerations, where it stands), its
// identity, its temperature channels and how long homing takes. Every value has a default; a
// configuration file of "key = value" lines changes any of them.
struct MachineConfig {
    struct Axis {
        double minus = 0.0; // software limits, mm
        double plus = 0.0;
        double maxSpeed = 0.0; // mm/s
        double speed = 0.0;    // the speed set at power-on, mm/s
        double maxAccel = 0.0; // mm/s²
        double accel = 0.0;
        double position = 0.0;
    };
    // X, Y, Z, W.
    std::array<Axis, 4> axes = {{{-5.0, 850.0, 500.0, 50.0, 800.0, 500.0, 100.0},
                                 {-6.0, 1200.0, 400.0, 50.0, 700.0, 500.0, 200.0},
                                 {-600.0, 0.0, 300.0, 50.0, 600.0, 500.0, -50.0},
                                 {-180.0, 180.0, 200.0, 10.0, 500.0, 400.0, 0.0}}};
    std::string type = "MC 850";
    std::string serial = "4711-0815";
    bool homed = true;
    double homingSeconds = 3.0;
    // Simulated seconds until the operator has released an emergency stop.
    double eStopReleaseSeconds = 3.0;
    // Channel n reads base + n / 100 degrees Celsius.
    double temperatureBase = 20.0;

    // Reads "key = value" lines ('#' starts a comment): x.minus, x.plus, x.max-speed, x.speed,
    // x.max-accel, x.accel, x.position (and y., z., w.), type, serial, homed (0 or 1),
    // homing-seconds, estop-release-seconds, temperature. False with the reason in error.
    bool Read(const std::string& text, std::string& error);
    bool ReadFile(const std::string& path, std::string& error);
};

} // namespace cmm_standin
