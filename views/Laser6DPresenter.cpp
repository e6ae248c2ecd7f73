/*
 * Drives the 6-D laser monitor through the CLaser6DDisplay interface, looking up the laser through
 * the equipment manager on each use. The capture timer calls OnTimer, which captures all channels
 * and, on success, has UpdateLaserDisplay push the environment texts, the intensities and the
 * readings of the eight gauges. Drift mode keeps a minimum and maximum per gauge in the laser's
 * own units: ResetDrift seeds them from a fresh capture, each poll widens them and rewrites the
 * titles through DriftTitle, and RestoreTitles brings the plain titles back.
 */
#include "views/Laser6DPresenter.h"

#include "cmm/CMMCtrl.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "instruments/Laser6D.h"
#include "instruments/ResultCodes.h"
#include "views/EnvironmentTitle.h"

#include <algorithm>

namespace {

using P = CLaser6DPresenter;

// One row per gauge, indexed by GaugeIndex, so the order must match that enum. The factor turns
// the laser's value into the shown unit, e.g. a straightness of 0.0042 mm × 1000 shows as 4.2 µm.
// The interferometer row has factor 1 and sensor -1 because it is read with GetValueIFM, not
// GetSensor.
constexpr P::GaugeDef kGauges[P::kGaugeCount] = {
    {115, "Linear", "[mm]", 4, 2, 12500.0, 1.0, -1},
    {116, "Straightness XX", "[\xB5m]", 1, 0, 100.0, 1000.0, SENSOR_XX},
    {117, "Straightness YY", "[\xB5m]", 1, 0, 100.0, 1000.0, SENSOR_YY},
    {118, "Angle A", "[\xB5rad]", 1, 0, 250.0, 1000000.0, SENSOR_A},
    {119, "Angle B", "[\xB5rad]", 1, 0, 250.0, 1000000.0, SENSOR_B},
    {120, "Angle C", "[\xB5rad]", 1, 0, 250.0, 1000000.0, SENSOR_C},
    {121, "Meas. Angle", "[\xB5rad]", 1, 0, 250.0, 1000000.0, SENSOR_5},
    {122, "Ref. Angle", "[\xB5rad]", 1, 0, 250.0, 1000000.0, SENSOR_6},
};

// The drift formats of the seven sensor gauges, in the gauge order.
constexpr const char* kDriftFormats[P::kGaugeCount] = {
    nullptr,
    "XX: Min = %.1f, Max = %.1f [%.1f]",
    "YY: Min = %.1f, Max = %.1f [%.1f]",
    "A: Min = %.1f, Max = %.1f [%.1f]",
    "B: Min = %.1f, Max = %.1f [%.1f]",
    "C: Min = %.1f, Max = %.1f [%.1f]",
    "Meas Drift: Min = %.1f, Max = %.1f (Range = %.1f)",
    "Ref Drift: Min = %.1f, Max = %.1f (Range = %.1f)",
};

} // namespace

// No bounds check: gauge must be a GaugeIndex below kGaugeCount.
const CLaser6DPresenter::GaugeDef& CLaser6DPresenter::Gauge(int gauge) {
    return kGauges[gauge];
}

// The six texts come back in this fixed order: air temperature, pressure, humidity, material
// temperature, expansion coefficient, dead path.
std::array<std::string, 6> CLaser6DPresenter::EnvironmentTexts(double airTemperature, double airPressure,
                                                               int humidity, double materialTemperature,
                                                               double expCoeff, double deadPath) {
    return {fw::FormatShown("%4.2f \xB0"
                            "C",
                            airTemperature),
            fw::FormatShown("%4.1f mmHg", airPressure),
            fw::Format("%i %%", humidity),
            fw::FormatShown("%4.2f \xB0"
                            "C",
                            materialTemperature),
            fw::FormatShown("%4.2f ppm/\xB0"
                            "C",
                            expCoeff),
            fw::FormatShown("%4.2f mm", deadPath)};
}

// Linear keeps its mm values to four significant digits and gives the span in µm with the elapsed
// seconds: min 10.0001 and max 10.0151 give "[15.0 µm]". Other gauges scale all three numbers by
// their factor, so an XX range of 0.001 to 0.004 mm becomes "XX: Min = 1.0, Max = 4.0 [3.0]".
std::string CLaser6DPresenter::DriftTitle(int gauge, double minimum, double maximum, long seconds) {
    if (gauge == kLinear)
        // The span in µm with one decimal: "%.1g" would show 15 µm as "2e+01".
        return fw::FormatShown("Linear Drift [%i sec]: Min = %.4g, Max = %.4g [%.1f \xB5m]", int(seconds),
                               minimum, maximum, (maximum - minimum) * 1000.0);
    // The Linear entry of kDriftFormats is null, so kLinear must take the branch above.
    const double f = kGauges[gauge].factor;
    return fw::FormatShown(kDriftFormats[gauge], minimum * f, maximum * f, (maximum - minimum) * f);
}

// The display is held by reference and must outlive the presenter; a null equipment manager is
// allowed, as Laser() and CommLogAvailable check it.
CLaser6DPresenter::CLaser6DPresenter(CEquipmentMgr* equipment, CLaser6DDisplay& display)
    : m_equipment(equipment), m_display(display) {}

CLaser6D* CLaser6DPresenter::Laser() const {
    return m_equipment ? m_equipment->GetLaser6D() : nullptr;
}

bool CLaser6DPresenter::LaserAlive() const {
    CLaser6D* laser = Laser();
    return laser && laser->IsAlive();
}

bool CLaser6DPresenter::CommLogAvailable() const {
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    return cmm && cmm->IsConnected() != 0;
}

// controlId, factor and sensor stay in the table; the display receives only title, unit, decimals
// and range.
void CLaser6DPresenter::SetupGauges() {
    for (int g = 0; g < kGaugeCount; ++g) {
        const GaugeDef& d = kGauges[g];
        m_display.SetupGauge(g, {d.title, d.unit, d.readingDecimals, d.rangeDecimals, d.range});
    }
}

void CLaser6DPresenter::RestoreTitles() {
    for (int g = 0; g < kGaugeCount; ++g)
        m_display.SetGaugeTitle(g, kGauges[g].title, kGauges[g].unit);
}

// ---- information area ----

void CLaser6DPresenter::SetInfoArea(InfoMode mode) {
    // The mode is stored before the display is told, so Mode() already returns the new area during
    // InfoAreaChanged.
    m_mode = mode;
    m_display.InfoAreaChanged();
}

void CLaser6DPresenter::AlignmentStarted() {
    m_aligning = true;
    SetInfoArea(kInfoAlignment);
}

void CLaser6DPresenter::AlignmentEnded() {
    m_aligning = false;
    SetInfoArea(kInfoSystem);
}

void CLaser6DPresenter::OnSystemInfo() {
    // While aligning, choosing the area already shown returns to the alignment wizard, so the
    // command toggles; otherwise it just selects the area.
    SetInfoArea(m_aligning && m_mode == kInfoSystem ? kInfoAlignment : kInfoSystem);
}

void CLaser6DPresenter::OnShowLevelSensors() {
    SetInfoArea(m_aligning && m_mode == kInfoLevelSensors ? kInfoAlignment : kInfoLevelSensors);
}

void CLaser6DPresenter::OnToggleCommLog() {
    if (m_aligning && m_mode == kInfoCommLog) {
        SetInfoArea(kInfoAlignment);
        return;
    }
    // Without an available log the request is ignored and the area stays as it is.
    if (!CommLogAvailable())
        return;
    SetInfoArea(kInfoCommLog);
}

// ---- drift ----

void CLaser6DPresenter::OnShowDriftInfo() {
    // A second press leaves drift mode and restores the titles; the first starts it with fresh
    // statistics.
    if (m_drift) {
        m_drift = false;
        RestoreTitles();
        return;
    }
    m_drift = true;
    ResetDrift();
}

void CLaser6DPresenter::ResetDrift() {
    CLaser6D* laser = Laser();
    // With no laser or a failed capture there is nothing to seed from, so drift mode is dropped
    // even if it was already on.
    if (!laser || laser->Capture(CAPTURE_ALL) != instr::kSuccess) {
        m_drift = false;
        RestoreTitles();
        return;
    }
    m_driftStart = fw::Context().clock->Now();
    for (int g = 0; g < kGaugeCount; ++g) {
        double value = 0.0;
        // Seeds hold raw laser values, the units in which UpdateLaserDisplay widens them and
        // DriftTitle scales them.
        if (g == kLinear) {
            laser->GetValueIFM(value);
        } else {
            tagSENSOR s;
            laser->GetSensor(enSensorType(kGauges[g].sensor), s);
            value = s.value;
        }
        m_min[size_t(g)] = m_max[size_t(g)] = value;
    }
}

long CLaser6DPresenter::DriftSeconds() const {
    return long(
        std::chrono::duration_cast<std::chrono::seconds>(fw::Context().clock->Now() - m_driftStart).count());
}

void CLaser6DPresenter::ZeroLaser() {
    if (LaserAlive())
        Laser()->Reset(RESET_ZERO);
}

// ---- readings ----

void CLaser6DPresenter::OnTimer(int timer) {
    CLaser6D* laser = Laser();
    // The status text is refreshed even when the capture fails; the readings then keep their last
    // values.
    if (timer == kTimerCapture) {
        if (!laser)
            return;
        if (laser->Capture(CAPTURE_ALL) == instr::kSuccess)
            UpdateLaserDisplay();
        m_display.SetStatusText(laser->GetSystemStatus());
    } else if (timer == kTimerLog && m_mode == kInfoCommLog) {
        m_display.UpdateCommLog();
    }
}

void CLaser6DPresenter::UpdateLaserDisplay() {
    CLaser6D* laser = Laser();
    if (!laser)
        return;
    int humidity = 0;
    double airT = 0, matT1 = 0, matT2 = 0, matT3 = 0, pressure = 0, coeff = 0, deadPath = 0;
    // Three material temperatures come back, but only the first reaches the environment fields.
    laser->GetEnvData(humidity, airT, matT1, matT2, matT3, pressure);
    laser->GetExpCoeff(coeff);
    laser->GetDeadPathIFM(deadPath);
    m_display.SetEnvironment(EnvironmentTexts(airT, pressure, humidity, matT1, coeff, deadPath));
    m_display.SetEnvironmentTitle(EnvironmentTitle(laser->AnswersThroughStandin()));

    int intensity = 0;
    std::string statusText;
    enStatusIFM status = STATUS_IFM_NORMAL;
    double value = 0.0;
    enSensorRange range = SENSOR_IN_RANGE;
    laser->GetIntensityIFM(intensity);
    laser->GetStatusIFM(statusText, status);
    laser->GetValueIFM(value);
    laser->GetRangeIFM(range);
    m_display.SetIntensity(kLinear, intensity);
    // Taken once per poll; 0 outside drift mode.
    const long seconds = m_drift ? DriftSeconds() : 0;
    // Only a normal interferometer status shows a reading and updates the Linear drift; any other
    // status puts its text on the gauge as an error.
    if (status == STATUS_IFM_NORMAL) {
        m_display.SetReading(kLinear, value, range == SENSOR_IN_RANGE);
        if (m_drift) {
            m_min[kLinear] = std::min(m_min[kLinear], value);
            m_max[kLinear] = std::max(m_max[kLinear], value);
            m_display.SetGaugeTitle(kLinear, DriftTitle(kLinear, m_min[kLinear], m_max[kLinear], seconds),
                                    kGauges[kLinear].unit);
        }
    } else {
        m_display.SetErrorText(kLinear, statusText);
    }

    // Sensor gauges follow the interferometer. A signal of zero or less shows "LOW INT" and skips
    // the reading, the drift update and the target monitor.
    for (int g = kXX; g < kGaugeCount; ++g) {
        const GaugeDef& d = kGauges[g];
        tagSENSOR s;
        laser->GetSensor(enSensorType(d.sensor), s);
        m_display.SetIntensity(g, s.signal);
        if (s.signal <= 0) {
            m_display.SetErrorText(g, "LOW INT");
            continue;
        }
        // An out-of-range value is still shown, marked invalid, and still enters the drift
        // statistics. Only valid XX and YY values feed the target monitor, as channels 0 and 1,
        // and int() truncates: 0.0127 mm gives 12 µm.
        const bool valid = s.range == SENSOR_IN_RANGE;
        m_display.SetReading(g, s.value * d.factor, valid);
        if (m_drift) {
            m_min[size_t(g)] = std::min(m_min[size_t(g)], double(s.value));
            m_max[size_t(g)] = std::max(m_max[size_t(g)], double(s.value));
            m_display.SetGaugeTitle(g, DriftTitle(g, m_min[size_t(g)], m_max[size_t(g)], seconds), d.unit);
        }
        // The target monitor works in µm: the sensor's mm × 1000, not the gauge's reading.
        if (m_mode == kInfoAlignment && valid && (g == kXX || g == kYY))
            m_display.SetMonitorTarget(g == kXX ? 0 : 1, int(s.value * 1000.0));
    }
}
