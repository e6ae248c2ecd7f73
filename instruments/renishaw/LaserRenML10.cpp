/*
 * Drives a laser interferometer on an ISA card through the PC10BoardISA object m_card, translating
 * the CLaser1D calls into the card's numeric codes and back. The constructor builds the identity
 * texts by calling the card's text getters once. Connect always refuses, and nothing in this file
 * sets m_connected to true, so Initialize answers kErrNotConnected and every method gated on
 * m_initialized answers kErrNotInitialized. Card return codes go through FromCard, which turns 0
 * into success and any other code into the card's error text plus a failure code chosen by the
 * caller. GetMeasurementMode also sets m_scaleFactor, which GetValueIFM applies to each reading,
 * so Initialize and SetMeasurementMode call it after a mode may have changed.
 */
#include "instruments/renishaw/LaserRenML10.h"

#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "instruments/HWInterfaceString.h"
#include "instruments/ResultCodes.h"

namespace {

// The one hardware interface this driver claims; GetSupportedHWInterfaces and
// ParseHWInterfaceString both use it, so they always agree.
const char kML10Interface[] = "BUS_ISA";

// A card text through its caller-buffer getter.
template <class Getter> std::string CardText(Getter getter) {
    // The getter gets the buffer's size, 64, as its limit; because the buffer starts empty, a
    // getter that writes nothing gives an empty string.
    char text[64] = "";
    getter(text, sizeof text);
    return text;
}

} // namespace

CLaserRenML10::CLaserRenML10(CardDriver* cardDriver)
    : m_card(PC10Host{cardDriver, fw::Context().clock, fw::Context().prompt}) {
    m_hwInterface = kML10Interface;
    m_name = "ML10 LASER";
    m_serialNumber = std::string("0");
    m_systemStatus = "Renishaw LASER not alive.";
    // Read by WaitForCaptureInterval, which Capture calls before it touches the card.
    m_minCaptureIntervalMs = 5;
    // Binds a PC10BoardISA text-getter member pointer to m_card and runs it through CardText, so
    // each text below costs one card call, made at construction.
    auto text = [this](auto member) {
        return CardText([this, member](char* t, size_t n) { (m_card.*member)(t, n); });
    };
    m_systemInfo = fw::Format(
        "Description:\tML10 LASER\nSensor Type:\t%s\nManufacturer:\t%s\nML10 "
        "Version:\t%s\nEC10 Version:\t%s\nPC10 Version:\t%s",
        text(&PC10BoardISA::GetSensorType).c_str(), text(&PC10BoardISA::GetManufacturerName).c_str(),
        text(&PC10BoardISA::GetML10Version).c_str(), text(&PC10BoardISA::GetEC10Version).c_str(),
        text(&PC10BoardISA::GetPC10Version).c_str());
    m_driverInfo = fw::Format(
        "Driver Object:\t%s\nDriver Revision:\t%s\nDriver Platform:\t%s\nDriver Release:\t%s",
        text(&PC10BoardISA::GetDriverObject).c_str(), text(&PC10BoardISA::GetDriverRevision).c_str(),
        text(&PC10BoardISA::GetDriverPlatform).c_str(), text(&PC10BoardISA::GetDriverRelease).c_str());
}

// Code 0 gives kSuccess and leaves m_errorCause alone. Any other code asks ErrHandling for the
// card's text for that code, stores it as the cause and returns the caller's failure. For example,
// FromCard(5, kErrUnits) yields kErrUnits with the card's text for 5.
int CLaserRenML10::FromCard(int cardCode, int failure) {
    if (cardCode == 0)
        return instr::kSuccess;
    char text[80];
    PC10BoardISA::ErrHandling(cardCode, text, sizeof text);
    m_errorCause = text;
    return failure;
}

std::string CLaserRenML10::GetSupportedHWInterfaces() {
    return kML10Interface;
}

int CLaserRenML10::ParseHWInterfaceString(const std::string& hw, std::string& kind) {
    return CHWInterfaceString::ParseOwn(hw, kML10Interface, kind);
}

int CLaserRenML10::MaxNoWaits() {
    return 50;
}

int CLaserRenML10::ElapseTimerIdle() {
    return 2000;
}

int CLaserRenML10::Connect() {
    // This program does not drive the ISA card; the card is never opened.
    ClearErrorCause();
    // m_connected is left as it was, so Initialize and the gated methods keep refusing after this
    // call.
    return instr::kErrConnect;
}

int CLaserRenML10::Disconnect() {
    ClearErrorCause();
    // The flags are cleared only after the card accepts the disconnect; if it refuses, the driver
    // still counts as connected and initialized.
    if (int r = FromCard(m_card.Disconnect(), instr::kErrDisconnect); r != instr::kSuccess)
        return r;
    m_connected = false;
    m_initialized = false;
    return instr::kSuccess;
}

int CLaserRenML10::Initialize() {
    ClearErrorCause();
    if (!m_connected)
        return instr::kErrNotConnected;
    // The card is initialized only when it reports that it is not yet initialized, so calling
    // Initialize again does not re-run the card's setup.
    if (!m_card.IsInitialized())
        if (int r = FromCard(m_card.Initialize(), instr::kErrInitialize); r != instr::kSuccess)
            return r;
    m_initialized = true;
    // Called only to set m_scaleFactor from the card's current mode; its result and the mode it
    // returns are discarded.
    enMeasMode mode;
    GetMeasurementMode(mode);
    return instr::kSuccess;
}

int CLaserRenML10::SetUnits(enUnits units) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    if (units != UNITS_METRIC && units != UNITS_INCH)
        return instr::kErrArgument;
    // The card's unit codes are 1 for metric and 2 for inch, the same codes that GetUnits maps
    // back.
    return FromCard(m_card.SetUnits(units == UNITS_METRIC ? 1 : 2), instr::kErrUnits);
}

int CLaserRenML10::GetUnits(enUnits& units) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // A card code other than 1 or 2 leaves units untouched and reports kErrGetUnits.
    switch (m_card.GetUnits()) {
    case 1:
        units = UNITS_METRIC;
        return instr::kSuccess;
    case 2:
        units = UNITS_INCH;
        return instr::kSuccess;
    default:
        return instr::kErrGetUnits;
    }
}

int CLaserRenML10::Capture(unsigned flags) {
    if (!IsAlive())
        return instr::kErrNotInitialized;
    ClearErrorCause();
    WaitForCaptureInterval();
    // r holds the card code of the step that ran last. The steps run in a fixed order: UpdateAll
    // for CAPTURE_ALL, then value and signal strength for CAPTURE_VALUE, then status and
    // environment for CAPTURE_ENVIRONMENT. The first nonzero code skips everything after it. Flags
    // with none of these bits leave r at 0 and return success without touching the card.
    int r = 0;
    if (flags & CAPTURE_ALL)
        r = m_card.UpdateAll();
    if (r == 0 && (flags & CAPTURE_VALUE)) {
        r = m_card.UpdateLaserValue();
        if (r == 0)
            r = m_card.UpdateSignalStrength();
    }
    if (r == 0 && (flags & CAPTURE_ENVIRONMENT)) {
        r = m_card.UpdateStatus();
        if (r == 0)
            r = m_card.UpdateEnvironment();
    }
    // A card that did not answer gives no reading.
    return FromCard(r, instr::kErrRead);
}

int CLaserRenML10::SetEnvMode(enEnvMode mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    if (mode != ENV_MODE_AUTOMATIC && mode != ENV_MODE_MANUAL)
        return instr::kErrArgument;
    // The card's environment mode codes are 1 for automatic and 2 for manual, the same codes that
    // GetEnvMode and GetEnvData read.
    return FromCard(m_card.SetEC10Mode(mode == ENV_MODE_AUTOMATIC ? 1 : 2), instr::kErrEnvMode);
}

int CLaserRenML10::SetEnvDataManual(int humidity, double airTemperature, double materialTemperature,
                                    double airPressure) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The four values go to the card in a fixed order: pressure, air temperature, humidity,
    // material temperature, each narrowed to float. The first refusal stops the rest and leaves
    // the earlier values already set. Its kErrDeviceSetting number shows which value failed.
    if (int r = FromCard(m_card.SetManAirPressure(float(airPressure)), instr::kErrDeviceSetting1);
        r != instr::kSuccess)
        return r;
    if (int r = FromCard(m_card.SetManAirTemp(float(airTemperature)), instr::kErrDeviceSetting2);
        r != instr::kSuccess)
        return r;
    // Humidity arrives in percent and is sent as a fraction: 45 becomes 0.45f.
    if (int r = FromCard(m_card.SetManAirHumidity(float(humidity) / 100.0f), instr::kErrDeviceSetting3);
        r != instr::kSuccess)
        return r;
    return FromCard(m_card.SetManMatTemp(float(materialTemperature)), instr::kErrDeviceSetting4);
}

int CLaserRenML10::GetEnvMode(enEnvMode& mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Card code 3 is reported as kErrNoStatusReply and any other unknown code as kErrGetEnvMode;
    // in both cases mode is left untouched.
    switch (m_card.GetEC10Mode()) {
    case 1:
        mode = ENV_MODE_AUTOMATIC;
        return instr::kSuccess;
    case 2:
        mode = ENV_MODE_MANUAL;
        return instr::kSuccess;
    case 3:
        return instr::kErrNoStatusReply;
    default:
        return instr::kErrGetEnvMode;
    }
}

int CLaserRenML10::GetEnvData(int& humidity, double& airTemperature, double& materialTemperature1,
                              double& materialTemperature2, double& materialTemperature3,
                              double& airPressure) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The card's humidity is cut to an int, so its fractional part is dropped.
    humidity = int(m_card.GetAirHum());
    airTemperature = m_card.GetAirTemp();
    airPressure = m_card.GetAirPress();
    // Without the EC10 in automatic mode only the average material temperature is known.
    const bool sensors = m_card.GetEC10Mode() == 1;
    // In manual mode, or when GetEC10Mode returns any code other than 1, all three outputs receive
    // the same average value.
    materialTemperature1 = sensors ? m_card.GetMatTemp1() : m_card.GetAvgMatTemp();
    materialTemperature2 = sensors ? m_card.GetMatTemp2() : m_card.GetAvgMatTemp();
    materialTemperature3 = sensors ? m_card.GetMatTemp3() : m_card.GetAvgMatTemp();
    return instr::kSuccess;
}

int CLaserRenML10::GetExpCoeff(double& coefficient) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The card's coefficient is refreshed first and read only if that refresh succeeds; on
    // failure, coefficient keeps the caller's value.
    const int r = FromCard(m_card.UpdateExpanCoef(), instr::kErrExpCoeff);
    if (r == instr::kSuccess)
        coefficient = m_card.GetExpanCoef();
    return r;
}

int CLaserRenML10::SetExpCoeff(double coefficient) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // CheckExpCoeff's refusal is returned unchanged, before anything reaches the card.
    if (const int refused = CheckExpCoeff(coefficient); refused != instr::kSuccess)
        return refused;
    return FromCard(m_card.SetExpanCoef(float(coefficient)), instr::kErrExpCoeff);
}

int CLaserRenML10::GetDeadPathIFM(double& deadPath) {
    // The out value is zeroed so it is defined even though the call is refused.
    deadPath = 0.0;
    return instr::kErrNotSupported;
}

int CLaserRenML10::SetDeadPathIFM(double) {
    return instr::kErrNotSupported;
}

int CLaserRenML10::SetPresetIFM(double value) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The preset is narrowed to float before it reaches the card.
    return FromCard(m_card.SetLaserPreset(float(value)), instr::kErrPreset);
}

int CLaserRenML10::Reset(enResetType type) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // A full reset ignores the card's result and always reports success. A zero reset passes the
    // card's code through FromCard. Any other type is refused with kErrArgument.
    switch (type) {
    case RESET_FULL:
        m_card.Reset();
        return instr::kSuccess;
    case RESET_ZERO:
        return FromCard(m_card.SetZeros(), instr::kErrReset);
    default:
        return instr::kErrArgument;
    }
}

int CLaserRenML10::GetIntensityIFM(int& intensity) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The card's signal strength is passed on as is, with no range check.
    intensity = m_card.GetPerSigStrength();
    return instr::kSuccess;
}

int CLaserRenML10::GetRangeIFM(enSensorRange& range) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    const int strength = m_card.GetPerSigStrength();
    // Only 1..100 counts as in range. For example, 0, a negative value or 101 gives
    // SENSOR_NO_SIGNAL.
    range = strength >= 1 && strength <= 100 ? SENSOR_IN_RANGE : SENSOR_NO_SIGNAL;
    return instr::kSuccess;
}

int CLaserRenML10::GetStatusIFM(std::string& text, enStatusIFM& status) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    struct Entry {
        const char* text;
        int status;
    };
    // Indexed by the card's ML10 status 1..9.
    static const Entry kEntries[] = {
        {"LASER normal", 0},     {"LASER path error", 2}, {"LASER stability loss", 5},
        {"LASER cold", 6},       {"LASER over heat", 7},  {"LASER unstable", 3},
        {"LASER over speed", 3}, {"LASER warm up", 1},    {"LASER no response", 3},
    };
    const int code = m_card.GetML10Status();
    // Card code n selects kEntries[n-1]; for example, 8 gives "LASER warm up" with status 1. Codes
    // outside 1..9 give the unknown-status text with status 4. Each status number is cast directly
    // to enStatusIFM.
    const Entry entry = code >= 1 && code <= 9 ? kEntries[code - 1] : Entry{"LASER unknown status", 4};
    text = entry.text;
    status = enStatusIFM(entry.status);
    return instr::kSuccess;
}

int CLaserRenML10::GetValueIFM(double& value) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // m_scaleFactor is whatever GetMeasurementMode last set: 0.001 when the card was in mode 2,
    // else 1.0. For example, a card value of 1500 in mode 2 reads as 1.5.
    value = m_card.GetLaserValue() * m_scaleFactor;
    return instr::kSuccess;
}

int CLaserRenML10::SetDirSense(enDirSense sense) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    if (sense < DIR_SENSE_POSITIVE || sense > DIR_SENSE_TOGGLE)
        return instr::kErrArgument;
    // The card receives the enum value plus one. GetDirSense maps only 1 and 2 back to a sense and
    // reports kErrGetDirSense for any other code.
    return FromCard(m_card.SetDirSns(int(sense) + 1), instr::kErrEnvData);
}

int CLaserRenML10::GetDirSense(enDirSense& sense) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    switch (m_card.GetDirSns()) {
    case 1:
        sense = DIR_SENSE_POSITIVE;
        return instr::kSuccess;
    case 2:
        sense = DIR_SENSE_NEGATIVE;
        return instr::kSuccess;
    default:
        return instr::kErrGetDirSense;
    }
}

int CLaserRenML10::SetFilter(enFilterIFM filter) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // 1 is no filter of the callers; the card takes it as short averaging.
    static const int kAveraging[] = {1, 3, 2, 3};
    // The check keeps filter inside kAveraging's four entries. Tracing the table, filter 1 sends
    // card code 3, which GetFilter reads back as FILTER_SHORT.
    if (filter < 0 || filter > 3)
        return instr::kErrArgument;
    return FromCard(m_card.SetAveraging(kAveraging[filter]), instr::kErrFilter);
}

int CLaserRenML10::GetFilter(enFilterIFM& filter) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    switch (m_card.GetAvgMode()) {
    case 1:
        filter = FILTER_NONE;
        return instr::kSuccess;
    case 2:
        filter = FILTER_LONG;
        return instr::kSuccess;
    case 3:
        filter = FILTER_SHORT;
        return instr::kSuccess;
    default:
        return instr::kErrGetFilter;
    }
}

int CLaserRenML10::SetMeasurementMode(enMeasMode mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The enum value selects kCardModes[mode] directly. The last two entries send card modes 5 and
    // 4, which GetMeasurementMode maps back through kModes[4] and kModes[3].
    static const int kCardModes[] = {1, 2, 3, 5, 4};
    if (mode < MEAS_MODE_LINEAR || mode > MEAS_MODE_STRAIGHTNESS_SHORT)
        return instr::kErrArgument;
    if (int r = FromCard(m_card.SetMeasurementMode(kCardModes[mode]), instr::kErrMeasMode);
        r != instr::kSuccess)
        return r;
    // Read back to refresh m_scaleFactor for the new mode; its result is discarded.
    enMeasMode current;
    GetMeasurementMode(current);
    return instr::kSuccess;
}

int CLaserRenML10::GetMeasurementMode(enMeasMode& mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The card's modes 1..5 in the callers' numbers.
    static const enMeasMode kModes[] = {MEAS_MODE_LINEAR, MEAS_MODE_ANGULAR, MEAS_MODE_VELOCITY,
                                        MEAS_MODE_STRAIGHTNESS_SHORT, MEAS_MODE_STRAIGHTNESS_LONG};
    const int card = m_card.GetML10Mode();
    // The scale factor is set before the range check, so an unknown card code still leaves it at
    // 1.0.
    m_scaleFactor = card == 2 ? 0.001 : 1.0;
    if (card < 1 || card > 5)
        return instr::kErrGetMeasMode;
    mode = kModes[card - 1];
    return instr::kSuccess;
}
