/*
 * Keeps the 1-D laser monitor's state apart from its widgets: checked and enabled flags for
 * fourteen radio buttons in five groups, the information mode, and the aligning and collecting
 * flags, with each change pushed to the display interface. Button states come from what the laser
 * reports, or the electronic level during a level alignment. A click sends the button's table
 * value and, if the device refuses it, goes back to the reported setting. The timer handler reads
 * the device and shows environment, intensity and reading, and clears them instead while a
 * collection runs. The gauge follows the checked mode and units buttons, so UpdateWndIFM must
 * follow any change to those groups.
 */
#include "views/Laser1DPresenter.h"

#include "cmm/CMMCtrl.h"
#include "document/AxisData.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "instruments/Laser1D.h"
#include "instruments/LevelCtrl.h"
#include "instruments/ResultCodes.h"
#include "views/EnvironmentTitle.h"

namespace {

using B = CLaser1DPresenter::Button;
using G = CLaser1DPresenter::Group;

struct ButtonDef {
    int id;
    const char* text;
    G group;
    int value; // the setting the button sends
};

// Indexed by the Button enum, so rows must keep its order; the ids need not ascend (Auto is 1516,
// Manual 1515). Values must equal what the device getters report, or ButtonOfValue finds no
// button.
constexpr ButtonDef kButtons[] = {
    {1510, "Linear", CLaser1DPresenter::kGroupMode, MEAS_MODE_LINEAR},
    {1511, "Velocity", CLaser1DPresenter::kGroupMode, MEAS_MODE_VELOCITY},
    {1512, "Angle", CLaser1DPresenter::kGroupMode, MEAS_MODE_ANGULAR},
    {1513, "Long Str.", CLaser1DPresenter::kGroupMode, MEAS_MODE_STRAIGHTNESS_LONG},
    {1514, "Short Str.", CLaser1DPresenter::kGroupMode, MEAS_MODE_STRAIGHTNESS_SHORT},
    {1516, "Auto", CLaser1DPresenter::kGroupEc10, ENV_MODE_AUTOMATIC},
    {1515, "Manual", CLaser1DPresenter::kGroupEc10, ENV_MODE_MANUAL},
    {1517, "Long", CLaser1DPresenter::kGroupAveraging, FILTER_LONG},
    {1518, "Short", CLaser1DPresenter::kGroupAveraging, FILTER_SHORT},
    {1519, "None", CLaser1DPresenter::kGroupAveraging, FILTER_NONE},
    {1520, "Plus", CLaser1DPresenter::kGroupSign, DIR_SENSE_POSITIVE},
    {1521, "Minus", CLaser1DPresenter::kGroupSign, DIR_SENSE_NEGATIVE},
    {1522, "Metric", CLaser1DPresenter::kGroupUnits, UNITS_METRIC},
    {1523, "Imperial", CLaser1DPresenter::kGroupUnits, UNITS_INCH},
};

// Indexed by the Group enum; the constructor copies these as the starting group texts.
constexpr const char* kGroupTitles[] = {"Measurement Mode", "EC10 Mode", "Averaging", "Sign", "Units"};
constexpr const char* kEc10NoResponse = "EC10 Mode - No Response";

// The button of a group that sends the value; kButtonCount when none does.
B ButtonOfValue(G group, int value) {
    // Filter 1 is an averaging the buttons do not offer; it shows as "None".
    if (group == CLaser1DPresenter::kGroupAveraging && value == 1)
        value = FILTER_NONE;
    // The first match wins; e.g. kGroupUnits with UNITS_INCH stops at index 13, kImperial.
    for (int b = 0; b < CLaser1DPresenter::kButtonCount; ++b)
        if (kButtons[b].group == group && kButtons[b].value == value)
            return B(b);
    // Select ignores this value, so an unknown device setting leaves the group with nothing
    // checked.
    return CLaser1DPresenter::kButtonCount;
}

} // namespace

// These are direct table lookups: b must be a real button, never kButtonCount.
int CLaser1DPresenter::ButtonId(Button b) {
    return kButtons[b].id;
}
const char* CLaser1DPresenter::ButtonText(Button b) {
    return kButtons[b].text;
}
CLaser1DPresenter::Group CLaser1DPresenter::GroupOf(Button b) {
    return kButtons[b].group;
}
const char* CLaser1DPresenter::GroupTitle(Group g) {
    return kGroupTitles[g];
}

CLaser1DPresenter::CLaser1DPresenter(CEquipmentMgr* equipment, CLaser1DDisplay& display)
    : m_equipment(equipment), m_display(display) {
    for (int g = 0; g < kGroupCount; ++g)
        m_groupText[size_t(g)] = kGroupTitles[g];
}

CLaser1D* CLaser1DPresenter::Laser() const {
    return m_equipment ? m_equipment->GetLaser1D() : nullptr;
}
CLevelCtrl* CLaser1DPresenter::Level() const {
    return m_equipment ? m_equipment->GetLevelCtrl() : nullptr;
}
bool CLaser1DPresenter::LaserAlive() const {
    return Laser() && Laser()->IsAlive();
}

int CLaser1DPresenter::ReadingInterval() const {
    return Laser() ? Laser()->ElapseTimerIdle() : kNoLaserIntervalMs;
}

// ---- buttons ----

CLaser1DPresenter::Button CLaser1DPresenter::Selected(Group g) const {
    for (int b = 0; b < kButtonCount; ++b)
        if (kButtons[b].group == g && m_buttons[size_t(b)].checked)
            return Button(b);
    return kButtonCount;
}

void CLaser1DPresenter::DeselectGroup(Group g) {
    for (int b = 0; b < kButtonCount; ++b)
        if (kButtons[b].group == g)
            m_buttons[size_t(b)].checked = false;
}

// Keeps each group exclusive by clearing it before checking the one button; kButtonCount changes
// nothing.
void CLaser1DPresenter::Select(Button b) {
    if (b == kButtonCount)
        return;
    DeselectGroup(GroupOf(b));
    m_buttons[size_t(b)].checked = true;
}

void CLaser1DPresenter::EnableGroup(Group g, bool on) {
    for (int b = 0; b < kButtonCount; ++b)
        if (kButtons[b].group == g)
            m_buttons[size_t(b)].enabled = on;
}

// In a level alignment the sign and units groups ask the level and all others the laser; when the
// needed device is absent, result stays kErrNotSupported and the group ends unchecked.
void CLaser1DPresenter::ShowDeviceSetting(Group g) {
    int value = -1;
    int result = instr::kErrNotSupported;
    CLaser1D* laser = Laser();
    CLevelCtrl* level = Level();
    const bool toLevel = m_mode == kInfoLevelAlign && (g == kGroupSign || g == kGroupUnits);
    if (toLevel && level) {
        if (g == kGroupSign) {
            enDirSense sense{};
            result = level->GetDirSense(sense);
            value = sense;
        } else {
            enUnits units{};
            result = level->GetUnits(units);
            value = units;
        }
    } else if (!toLevel && laser) {
        switch (g) {
        case kGroupMode: {
            enMeasMode mode{};
            result = laser->GetMeasurementMode(mode);
            value = mode;
            break;
        }
        case kGroupEc10: {
            enEnvMode mode{};
            result = laser->GetEnvMode(mode);
            value = mode;
            // The simulated and some real lasers answer the mode with "not supported".
            if (result != instr::kErrNoStatusReply)
                result = instr::kSuccess;
            break;
        }
        case kGroupAveraging: {
            enFilterIFM filter{};
            result = laser->GetFilter(filter);
            value = filter;
            break;
        }
        case kGroupSign: {
            enDirSense sense{};
            result = laser->GetDirSense(sense);
            value = sense;
            break;
        }
        default: {
            enUnits units{};
            result = laser->GetUnits(units);
            value = units;
            break;
        }
        }
    }
    // Cleared even on failure, so a setting the device cannot confirm never stays shown.
    DeselectGroup(g);
    if (result == instr::kSuccess)
        Select(ButtonOfValue(g, value));
}

// Handles three cases: a level alignment, a live laser outside a collection, and everything else,
// where every button is disabled; each case ends by telling the display.
void CLaser1DPresenter::UpdateButtons() {
    CLaser1D* laser = Laser();
    if (m_mode == kInfoLevelAlign) {
        // The mode group always shows Angle here, so the gauge and UpdateLevelDisplay use the
        // angle scale.
        Select(kAngle);
        DeselectGroup(kGroupUnits);
        CLevelCtrl* level = Level();
        // Without a level, or while collecting, the units group stays cleared and keeps its
        // enabled flag.
        if (level && !m_collecting) {
            enUnits units{};
            const bool known = level->GetUnits(units) == instr::kSuccess;
            EnableGroup(kGroupUnits, known);
            if (known)
                Select(ButtonOfValue(kGroupUnits, units));
        }
        UpdateWndIFM();
    } else if (laser && laser->IsAlive() && !m_collecting) {
        // A failed capture is only reported to the status pane, when one is set; the getters below
        // still run, and their own results decide each group.
        if (laser->Capture(CAPTURE_ALL) != instr::kSuccess && m_statusPane)
            m_statusPane(laser->GetErrorCause());
        DeselectGroup(kGroupEc10);
        enEnvMode envMode = ENV_MODE_AUTOMATIC;
        // Only a missing status reply makes the mode unknown here; any other answer enables the
        // group and selects the reported mode.
        if (laser->GetEnvMode(envMode) == instr::kErrNoStatusReply) {
            m_groupText[kGroupEc10] = kEc10NoResponse;
            EnableGroup(kGroupEc10, false);
        } else {
            EnableGroup(kGroupEc10, true);
            Select(ButtonOfValue(kGroupEc10, envMode));
        }
        // A group is enabled only when its getter succeeded, so a setting the laser will not
        // report cannot be clicked; the default case below reads the mode.
        for (Group g : {kGroupUnits, kGroupAveraging, kGroupSign, kGroupMode}) {
            int value = -1;
            int result = 0;
            switch (g) {
            case kGroupUnits: {
                enUnits u{};
                result = laser->GetUnits(u);
                value = u;
                break;
            }
            case kGroupAveraging: {
                enFilterIFM f{};
                result = laser->GetFilter(f);
                value = f;
                break;
            }
            case kGroupSign: {
                enDirSense s{};
                result = laser->GetDirSense(s);
                value = s;
                break;
            }
            default: {
                enMeasMode m{};
                result = laser->GetMeasurementMode(m);
                value = m;
                break;
            }
            }
            DeselectGroup(g);
            EnableGroup(g, result == instr::kSuccess);
            if (result == instr::kSuccess)
                Select(ButtonOfValue(g, value));
        }
        UpdateWndIFM();
    } else {
        for (ButtonState& b : m_buttons)
            b.enabled = false;
        // The gauge says so when no laser answers.
        UpdateWndIFM();
    }
    m_display.ButtonsChanged();
}

// Picks the row of the mode and its metric, imperial or unit-less column: kAngle with UNITS_INCH
// gives Angle, [arcsec], 4, 4 and 100, while with -1 it gives an empty unit, 0, 0 and 1. When no
// row matches, kButtonCount included, the result is the LASER not alive set-up.
CLaser1DDisplay::Gauge CLaser1DPresenter::GaugeFor(Button mode, int units) {
    struct Row {
        Button mode;
        const char* title;
        const char* metric;
        unsigned mDec;
        double mRange;
        const char* imperial;
        unsigned iDec, iRangeDec;
        double iRange;
        double noUnitsRange;
    };
    // Rows are matched by mode, so their order is free; short straightness alone has a unit-less
    // range other than 1.
    static const Row rows[] = {
        {kLinear, "Linear", "[mm]", 4, 12500, "[inch]", 5, 0, 500, 1},
        {kAngle, "Angle", "[\xB5rad]", 2, 250, "[arcsec]", 4, 4, 100, 1},
        {kVelocity, "Velocity", "[mm/sec]", 4, 100, "[inch/sec]", 5, 0, 25, 1},
        {kLongStr, "Long Straightness", "[\xB5m]", 1, 250, "[\xB5inch]", 5, 2, 0.25, 1},
        {kShortStr, "Short Straightness", "[\xB5m]", 1, 250, "[inch]", 5, 2, 0.25, 250},
    };
    for (const Row& r : rows) {
        if (r.mode != mode)
            continue;
        if (units == UNITS_METRIC)
            return {r.title, r.metric, r.mDec, 0, r.mRange};
        if (units == UNITS_INCH)
            return {r.title, r.imperial, r.iDec, r.iRangeDec, r.iRange};
        return {r.title, "", 0, 0, r.noUnitsRange};
    }
    return {"LASER not alive", "", 0, 0, 1};
}

// The gauge is derived from the checked buttons only, never from the device.
void CLaser1DPresenter::UpdateWndIFM() {
    Button mode = kButtonCount;
    // The modes are looked at in this order.
    for (Button b : {kLinear, kAngle, kVelocity, kLongStr, kShortStr})
        if (m_buttons[b].checked) {
            mode = b;
            break;
        }
    // Metric is tested first; when neither is checked the result is -1, the unit-less set-up.
    const int units = m_buttons[kMetric].checked     ? UNITS_METRIC
                      : m_buttons[kImperial].checked ? UNITS_INCH
                                                     : -1;
    m_display.SetupGauge(GaugeFor(mode, units));
}

// E.g. 0.000012 in angle mode shows as 12 and 0.0025 in a straightness mode as 2.5; the other
// modes pass the value unchanged.
double CLaser1DPresenter::ReadingFactor() const {
    if (m_buttons[kAngle].checked)
        return 1000000.0;
    if (m_buttons[kLongStr].checked || m_buttons[kShortStr].checked)
        return 1000.0;
    return 1.0;
}

// Requires an existing laser, which OnRadio checks first; the table value is cast to the enum of
// the button's group.
int CLaser1DPresenter::ApplyToLaser(Button b) {
    CLaser1D& laser = *Laser();
    const int v = kButtons[b].value;
    switch (GroupOf(b)) {
    case kGroupMode:
        return laser.SetMeasurementMode(enMeasMode(v));
    case kGroupEc10:
        return laser.SetEnvMode(enEnvMode(v));
    case kGroupAveraging:
        return laser.SetFilter(enFilterIFM(v));
    case kGroupSign:
        return laser.SetDirSense(enDirSense(v));
    default:
        return laser.SetUnits(enUnits(v));
    }
}

// Requires an existing level; any button outside the sign group is sent as units, so only sign and
// units buttons belong here.
int CLaser1DPresenter::ApplyToLevel(Button b) {
    CLevelCtrl& level = *Level();
    const int v = kButtons[b].value;
    return GroupOf(b) == kGroupSign ? level.SetDirSense(enDirSense(v)) : level.SetUnits(enUnits(v));
}

// In a level alignment, clicks on sign and units go to the level and all other clicks go to the
// laser.
void CLaser1DPresenter::OnRadio(Button b) {
    const Group g = GroupOf(b);
    const bool toLevel = m_mode == kInfoLevelAlign && (g == kGroupSign || g == kGroupUnits);
    const bool present = toLevel ? Level() != nullptr : LaserAlive();
    // A rejected click changes no state, yet the display is still told, so it shows the unchanged
    // states again.
    if (!present || m_collecting || !m_buttons[b].enabled) {
        m_display.ButtonsChanged();
        return;
    }
    // The button is checked before sending, so the new setting shows at once; a refusal is undone
    // below.
    Select(b);
    const int result = toLevel ? ApplyToLevel(b) : ApplyToLaser(b);
    if (result != instr::kSuccess) {
        // A refused setting must not look applied: the button goes back to what the device says.
        fw::MessageBox(toLevel ? Level()->GetErrorCause() : Laser()->GetErrorCause(), fw::MB_ICONEXCLAMATION);
        ShowDeviceSetting(g);
    }
    // Mode and units feed the gauge; clicks sent to the level refresh it too.
    if (toLevel || g == kGroupMode || g == kGroupUnits)
        UpdateWndIFM();
    m_display.ButtonsChanged();
}

// ---- information area ----

void CLaser1DPresenter::SetInfoArea(InfoMode mode) {
    // Level alignment fixes which groups can be clicked and blanks environment and intensity; the
    // other modes leave enabling to the next UpdateButtons.
    m_mode = mode;
    if (mode == kInfoLevelAlign) {
        EnableGroup(kGroupEc10, false);
        EnableGroup(kGroupMode, false);
        EnableGroup(kGroupAveraging, false);
        EnableGroup(kGroupSign, true);
        EnableGroup(kGroupUnits, true);
        ShowEnvironment({});
        m_display.SetIntensity(0);
        m_display.ButtonsChanged();
    }
    m_display.InfoAreaChanged();
}

// E.g. roll measured by RM_DIRECT on an AOM_Y axis gives level alignment, while other roll data or
// non-roll data gives laser alignment. SetInfoArea comes first because UpdateButtons reads the
// mode it sets.
void CLaser1DPresenter::AlignmentStarted(int displayDataType, const CAxisData& axis) {
    m_aligning = true;
    const bool levelRoll = displayDataType == DT_ROLL && axis.GetRollMethod() == RM_DIRECT &&
                           (axis.GetAOM() == AOM_X || axis.GetAOM() == AOM_Y);
    SetInfoArea(levelRoll ? kInfoLevelAlign : kInfoLaserAlign);
    UpdateButtons();
}

void CLaser1DPresenter::AlignmentFinished() {
    m_aligning = false;
    SetInfoArea(kInfoSystem);
    // After a level alignment the buttons and the gauge belong to the laser again.
    UpdateButtons();
}

void CLaser1DPresenter::AlignmentAborted() {
    m_aligning = false;
    SetInfoArea(kInfoSystem);
    UpdateButtons();
}

// While aligning, this toggles between the comm log and laser alignment, even when the alignment
// began as a level alignment; otherwise it always shows the comm log. OnSystemInfo does the same
// with system information.
void CLaser1DPresenter::OnToggleCommLog() {
    SetInfoArea(m_aligning && m_mode == kInfoCommLog ? kInfoLaserAlign : kInfoCommLog);
}

void CLaser1DPresenter::OnSystemInfo() {
    SetInfoArea(m_aligning && m_mode == kInfoSystem ? kInfoLaserAlign : kInfoSystem);
}

bool CLaser1DPresenter::CommLogAvailable() const {
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    return cmm && cmm->IsConnected() != 0;
}

// ---- readings ----

std::array<std::string, 5> CLaser1DPresenter::EnvironmentTexts(double airTemperature, double airPressure,
                                                               int humidity, double materialTemperature,
                                                               double expCoeff) {
    // Each degree literal is split in two because a hex escape takes every hex digit that follows
    // it, so written together the C would join the escape. Humidity is printed unsigned, seven
    // characters wide.
    return {fw::FormatShown("%4.2f \xB0"
                            "C",
                            airTemperature),
            fw::FormatShown("%4.1f mmHg", airPressure), fw::FormatShown("%7u %%", unsigned(humidity)),
            fw::FormatShown("%4.2f \xB0"
                            "C",
                            materialTemperature),
            fw::FormatShown("%4.2f ppm/\xB0"
                            "C",
                            expCoeff)};
}

// Without a manager the type stays EQUIP_TYPE_NONE. The title marks the values as simulated only
// when a laser exists and either is EQUIP_OFFLINE_LASER or reports AnswersThroughStandin.
void CLaser1DPresenter::ShowEnvironment(const std::array<std::string, 5>& texts) {
    int type = EQUIP_TYPE_NONE;
    if (m_equipment)
        m_equipment->GetEquipType(EQUIP_CATEGORY_LASER_1D, type);
    const CLaser1D* laser = Laser();
    m_display.SetEnvironment(texts);
    m_display.SetEnvironmentTitle(
        EnvironmentTitle(laser && (type == EQUIP_OFFLINE_LASER || laser->AnswersThroughStandin())));
}

// The reading and the error text are left as they were.
void CLaser1DPresenter::ClearDisplay() {
    ShowEnvironment({});
    m_display.SetIntensity(0);
}

void CLaser1DPresenter::UpdateLaserDisplay() {
    CLaser1D* laser = Laser();
    if (m_collecting || !laser)
        return;
    int humidity = 0;
    // Only the first material temperature is shown; the other two are read and dropped.
    double airT = 0, matT1 = 0, matT2 = 0, matT3 = 0, pressure = 0, coeff = 0;
    const bool env = laser->GetEnvData(humidity, airT, matT1, matT2, matT3, pressure) == instr::kSuccess;
    const bool exp = laser->GetExpCoeff(coeff) == instr::kSuccess;
    std::array<std::string, 5> texts = EnvironmentTexts(airT, pressure, humidity, matT1, coeff);
    // A value the laser could not give stays empty rather than showing a made-up zero.
    if (!env)
        texts[0] = texts[1] = texts[2] = texts[3] = "";
    if (!exp)
        texts[4] = "";
    ShowEnvironment(texts);

    int intensity = 0;
    std::string statusText;
    enStatusIFM status = STATUS_IFM_NORMAL;
    double value = 0.0;
    enSensorRange range = SENSOR_IN_RANGE;
    laser->GetIntensityIFM(intensity);
    laser->GetStatusIFM(statusText, status);
    laser->GetValueIFM(value);
    laser->GetRangeIFM(range);
    m_display.SetIntensity(intensity);
    // Any status other than normal shows its text as the error and zero-resets the laser. E.g. 0.5
    // in long straightness shows as 500, marked valid only when in range.
    if (status == STATUS_IFM_NORMAL) {
        m_display.SetReading(value * ReadingFactor(), range == SENSOR_IN_RANGE);
    } else {
        m_display.SetErrorText(statusText);
        laser->Reset(RESET_ZERO);
    }
}

void CLaser1DPresenter::UpdateLevelDisplay() {
    CLevelCtrl* level = Level();
    if (m_collecting || !level)
        return;
    double value = 0.0;
    // With manual data entry the level is not queried; a failed read shows the level's error cause
    // and leaves the reading as it was.
    if (!level->ManualDataEntry() && level->GetValueIFM(value) != instr::kSuccess) {
        m_display.SetErrorText(level->GetErrorCause());
        return;
    }
    m_display.SetReading(m_buttons[kAngle].checked ? value * 1000000.0 : value, true);
}

// While a collection runs, the reading and environment branches clear the display instead of
// querying a device.
void CLaser1DPresenter::OnTimer(int timer) {
    CLaser1D* laser = Laser();
    switch (timer) {
    case kTimerReading:
        if (m_mode == kInfoLevelAlign) {
            if (Level() && !m_collecting)
                UpdateLevelDisplay();
            else
                ClearDisplay();
        } else if (laser && !m_collecting) {
            if (laser->Capture(CAPTURE_VALUE) == instr::kSuccess)
                UpdateLaserDisplay();
            // Updated on every tick, whether or not the capture succeeded.
            m_display.SetStatusText(laser->GetSystemStatus());
        } else {
            ClearDisplay();
        }
        break;
    case kTimerCommLog:
        if (m_mode == kInfoCommLog)
            m_display.UpdateCommLog();
        break;
    case kTimerEnvironment:
        // This timer also stops during any alignment and clears environment and intensity,
        // although in laser alignment the reading timer still shows them through
        // UpdateLaserDisplay.
        if (laser && !m_collecting && !m_aligning) {
            if (laser->Capture(CAPTURE_ENVIRONMENT) == instr::kSuccess)
                UpdateLaserDisplay();
        } else {
            ClearDisplay();
        }
        break;
    default:
        break;
    }
}

// Ignored without a live laser or while collecting.
void CLaser1DPresenter::OnGaugeDoubleClick() {
    if (LaserAlive() && !m_collecting)
        Laser()->Reset(RESET_ZERO);
}
