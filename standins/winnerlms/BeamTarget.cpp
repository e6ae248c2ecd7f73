/*
 * Simulates a beam reading along one axis of the position held in the VTXAPP machine state, with a
 * small added error. Distance gives the reading relative to the zero that Zero stores.
 */
#include "standins/winnerlms/BeamTarget.h"

#include "framework/core/ComponentStore.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"
#include "standins/volcompcommon/StandinScript.h"
#include "standins/vtxapp/StandinStateFile.h"
#include "standins/vtxapp/VtxMachine.h"

#include <algorithm>
#include <cmath>

double CBeamTarget::MachineError(double travel) {
    return 1e-5 * travel + 0.001 * std::sin(travel / 80.0);
}

bool CBeamTarget::Travel(double& reading) {
    const std::string store = fw::ComponentStore::PerUserPath();
    const VtxMachine machine(store);
    if (machine.Get("position", "").empty())
        return false;
    const StandinStateFile settings(fw::Paths::Join(StandinScript(store).Folder(), "winnerlms.ini"));
    const std::string beam = settings.Get("beam", "+x");
    // The beam names a sign and an axis, e.g. "-y"; with position "10 20 30" that gives travel
    // -20.
    if (beam.size() != 2 || (beam[0] != '+' && beam[0] != '-') || beam[1] < 'x' || beam[1] > 'z')
        return false;
    const double sign = beam[0] == '+' ? 1.0 : -1.0;
    double travel = sign * machine.GetPoint("position")[size_t(beam[1] - 'x')];
    bool whole = false;
    // When "freeze-beyond" reads whole as a number, the travel stops there: with "+x", x at 150
    // and a value of 100, the travel is 100.
    const double frozen = fw::ToDouble(settings.Get("freeze-beyond", ""), &whole);
    if (whole)
        travel = std::min(travel, sign * frozen);
    // At travel 100 the added error is 0.001 + 0.001 sin 1.25, about 0.00195.
    reading = travel + MachineError(travel);
    return true;
}

bool CBeamTarget::Distance(double& distance) const {
    double reading = 0.0;
    if (!Travel(reading))
        return false;
    distance = reading - m_zero;
    return true;
}

void CBeamTarget::Zero() {
    double reading = 0.0;
    // With no reading available the zero falls back to 0, so Distance then gives raw readings.
    m_zero = Travel(reading) ? reading : 0.0;
}
