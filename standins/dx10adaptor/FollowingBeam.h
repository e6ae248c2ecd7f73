#pragma once

#include <array>
#include <string>

// What the simulated laser reads with its optics on the machine of the stand-in controller (the
// position the controller publishes in the stand-ins' folder), as optics aligned to the axis the
// program measures read it on a perfect machine. The beam lies along the axis the machine has
// travelled furthest on since the count was last started (the datum, the connect or a change of
// the measurement mode): linear optics read that travel; straightness optics read the moves across
// it, and before the machine has travelled further than a sign test's sideways move they read
// every move, so that test sees its move across the axis; angular optics read no angle.
class CFollowingBeam {
public:
    // The box's measurement modes as the program puts them.
    enum Mode { kLinear = 2, kAngular = 3, kStraightnessShort = 4, kStraightnessLong = 5 };
    // Further along one axis than the program's sign test moves sideways (1 mm), in mm.
    static constexpr double kSignTestMove = 1.5;

    // folder: the stand-ins' folder.
    explicit CFollowingBeam(std::string folder) : m_folder(std::move(folder)) {}

    // The count starts again where the machine is now.
    void Start();
    void SetMode(int mode);
    // The reading in metres (the box's unit; long-range straightness in tenths of it, as the driver
    // scales it); false while no controller publishes its machine.
    bool Reading(double& metres);

private:
    std::string m_folder;
    int m_mode = kLinear;
    bool m_started = false;
    std::array<double, 3> m_from{};
};
