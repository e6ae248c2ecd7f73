/*
 * Keeps what every level shares: the constructor fills the descriptive strings and starts with the
 * status "Not Connected", the units accept only metric or inch, and the direction sense is stored
 * as +1 or -1. The sense may be set at any time but is read back only after initialization.
 */
#include "instruments/levels/LevelBase.h"

#include "instruments/ResultCodes.h"

CLevelBase::CLevelBase(const char* name, const char* description, const char* driverInfo,
                       const char* hwInterface) {
    m_hwInterface = hwInterface;
    m_systemInfo = description;
    m_driverInfo = driverInfo;
    m_serialNumber = "Not Available";
    m_name = name;
    m_systemStatus = "Not Connected";
}

int CLevelBase::SetUnits(enUnits units) {
    if (units != UNITS_METRIC && units != UNITS_INCH)
        return instr::kErrArgument;
    m_units = units;
    return instr::kSuccess;
}

int CLevelBase::GetUnits(enUnits& units) {
    units = m_units;
    return instr::kSuccess;
}

int CLevelBase::GetStatus(int) {
    return 0;
}

int CLevelBase::SetDirSense(enDirSense sense) {
    switch (sense) {
    case DIR_SENSE_POSITIVE:
        m_sense = 1;
        return instr::kSuccess;
    case DIR_SENSE_NEGATIVE:
        m_sense = -1;
        return instr::kSuccess;
    case DIR_SENSE_TOGGLE:
        // Toggle negates the stored sign: +1 becomes -1, and a second toggle gives +1 again.
        m_sense = -m_sense;
        return instr::kSuccess;
    }
    return instr::kErrArgument;
}

int CLevelBase::GetDirSense(enDirSense& sense) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    sense = m_sense > 0 ? DIR_SENSE_POSITIVE : DIR_SENSE_NEGATIVE;
    return instr::kSuccess;
}
