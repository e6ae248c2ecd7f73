/*
 * Computes the simulated laser's reading from the machine position that the controller publishes.
 * The reading is measured from an origin taken at Start, or at the first readable position after
 * it; SetMode clears the count by calling Start again.
 */
#include "standins/dx10adaptor/FollowingBeam.h"

#include "standins/cmmcontroller/MachinePositionFile.h"

#include <cmath>

void CFollowingBeam::Start() {
    m_started = CMachinePositionFile::Read(m_folder, m_from);
}

void CFollowingBeam::SetMode(int mode) {
    m_mode = mode;
    Start();
}

bool CFollowingBeam::Reading(double& metres) {
    std::array<double, 3> at{};
    if (!CMachinePositionFile::Read(m_folder, at))
        return false;
    // A machine that came up after the laser: the count starts at its first position.
    if (!m_started) {
        m_from = at;
        m_started = true;
    }
    std::array<double, 3> moved{};
    size_t beam = 0;
    for (size_t i = 0; i < 3; ++i) {
        moved[i] = at[i] - m_from[i];
        // The strict comparison keeps the lower axis on a tie.
        if (std::fabs(moved[i]) > std::fabs(moved[beam]))
            beam = i;
    }
    double mm = moved[beam];
    if (m_mode == kAngular) {
        mm = 0.0;
    } else if (m_mode == kStraightnessShort || m_mode == kStraightnessLong) {
        mm = moved[0] + moved[1] + moved[2];
        // Example: moved (10, 0.4, 0) sums to 10.4, and subtracting the beam's 10 leaves 0.4 mm,
        // or 0.04 in long range; moved (0, 1, 0) reads 1 mm, since 1 is within 1.5.
        if (std::fabs(moved[beam]) > kSignTestMove)
            mm -= moved[beam];
        if (m_mode == kStraightnessLong)
            mm /= 10.0;
    }
    metres = mm / 1000.0;
    return true;
}
