#pragma once

#include <string>

// The simulated laser's target, riding on the machine of the Ventrix stand-in (the position in its
// vtxapp.ini): the distance the laser reads is the machine's travel along the beam since the
// counter was zeroed, with the small error of a real machine in it, as a laser aligned to the
// measured axis reads it. The laser's own settings lie in "winnerlms.ini" of the stand-ins' folder:
// "beam" names the machine axis the beam lies along and the way the distance grows ("+x", "-y",
// "+z", ...; "+x" when not given; "off": the laser follows no machine), "freeze-beyond" a fault:
// once the machine passes that coordinate along the beam the reading stays as it was there, as a
// laser whose counter stopped (the beam lost, the target no longer on the moving part).
class CBeamTarget {
public:
    // The machine's simulated error: 10 micrometres per metre of travel and a wave of 1 micrometre.
    static double MachineError(double travel);

    // The distance the laser reads where the machine is now; false, and distance unchanged, when
    // the laser follows no machine (no machine position, or the beam "off").
    bool Distance(double& distance) const;
    // The counter reads zero where the machine is now.
    void Zero();
    // Back to a counter zeroed at the machine's origin.
    void Reset() { m_zero = 0.0; }

private:
    // What the counter would read from the machine's origin; false without a machine to follow.
    static bool Travel(double& reading);

    double m_zero = 0.0;
};
