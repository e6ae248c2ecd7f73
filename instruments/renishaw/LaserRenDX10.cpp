/*
 * Drives a 1-D laser through a component-layer adaptor created by program id and called by
 * dispatch id. Connect starts the component layer on the calling thread, creates the adaptor, asks
 * it to connect and fills the system info from its version properties; Disconnect undoes these in
 * reverse. Capture reads the environment and then the measurement into m_env and m_value. Each
 * value goes through Reading, which refuses failed calls, reported errors and non-finite numbers,
 * and the getters then return the stored values. Setters for mode, compensation and expansion
 * coefficient need Initialize, which itself switches the box to linear mode.
 */
#include "instruments/renishaw/LaserRenDX10.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ComInit.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/DeviceReading.h"
#include "framework/core/Format.h"
#include "instruments/HWInterfaceString.h"
#include "instruments/ResultCodes.h"

#include <cmath>
#include <limits>

using fw::ComResult;
using fw::InvokeKind;
using fw::Variant;

namespace {

const char kDX10Interface[] = "USB";
const char kProgId[] = "DX10SDKAdaptor.DX10Adaptor";
// Pause after a datum for reset types other than zero and full.
constexpr unsigned kDX10RunStartDatumWaitMs = 2000;
// A reading in the program's unit is taken while it is a finite number.
constexpr double kLargestValue = std::numeric_limits<double>::max();

// The adaptor's dispatch ids.
enum : fw::DispId {
    kDX10Version = 3,
    kDX10SerialNumber = 4,
    kConnect = 5,
    kDisconnect = 6,
    kResetDatalink = 7,
    kEC10Version = 9,
    kExpansionCoefficient = 12,
    kAutoCompensationMode = 13,
    kGetMatTemp = 14,
    kGetAirTemp = 15,
    kGetPressure = 16,
    kGetHumidity = 17,
    kResetCompensation = 22,
    kML10Status = 23,
    kML10Version = 24,
    kSignalStrength = 25,
    kMeasurementMode = 27,
    kGetLaserMeasurement = 28,
    kDatum = 29,
};

// The adaptor's compensation modes.
constexpr int32_t kCompensationManual = 0;
// Automatic compensation is what linear measurements switch on.
constexpr int32_t kCompensationAutomatic = 3;

} // namespace

CLaserRenDX10::CLaserRenDX10() {
    // The equipment manager gives the driver its "USB" string.
    m_hwInterface = "PCM";
    m_systemInfo = "Description:\tRenishaw Laser\nSensor Type:\t1-D Laser\nSensor Model:\tML10 ML20 LX80\n"
                   "Manufacturer:\tRenishaw\n";
    m_driverInfo = "Driver Object:\tUSBDRV";
    m_serialNumber = "Not Available";
    m_name = "Renishaw Laser";
    m_systemStatus = "Not Connected";
}

CLaserRenDX10::~CLaserRenDX10() {
    // Disconnects only while an adaptor is still attached; Disconnect also releases the component
    // layer.
    if (m_dx10.IsAttached())
        Disconnect();
}

// Only the "USB" interface is offered and parsed.
std::string CLaserRenDX10::GetSupportedHWInterfaces() {
    return kDX10Interface;
}

int CLaserRenDX10::ParseHWInterfaceString(const std::string& hw, std::string& kind) {
    return CHWInterfaceString::ParseOwn(hw, kDX10Interface, kind);
}

int CLaserRenDX10::ThreadSafe() {
    return 0;
}

// Every error code gives the same cause.
void CLaserRenDX10::UpdateErrorCause(int) {
    m_errorCause = "Unknown Error";
}

// Every adaptor access goes through here, with the arguments moved in.
ComResult CLaserRenDX10::Call(fw::DispId id, InvokeKind kind, std::vector<Variant> args, Variant* result) {
    return m_dx10.Invoke(id, kind, std::move(args), result);
}

// Reads a text property; a failed read gives an empty string, so missing versions show as blank
// fields in the system info.
std::string CLaserRenDX10::Text(fw::DispId id) {
    Variant v;
    std::string text;
    if (Call(id, InvokeKind::PropertyGet, {}, &v) == ComResult::Ok)
        v.ToText(text);
    return text;
}

int CLaserRenDX10::Connect() {
    // Any DX10 server left running is the adaptor's own business: this program starts none, so it
    // ends none (and never ends processes by their name).
    ClearErrorCause();
    // Connecting again while connected changes nothing.
    if (m_connected)
        return instr::kSuccess;
    // The adaptor lives on the thread that creates it (a run's worker among them); that thread needs
    // the component layer.
    fw::ComInit();
    // Recorded so that ReleaseComponentLayer balances exactly this one ComInit.
    m_comInitialized = true;
    if (m_dx10.CreateDispatch(kProgId) != ComResult::Ok) {
        m_errorCause = "Unable to create an instance of the DX10ComLib dll";
        // A failed creation undoes the component layer start, leaving no adaptor attached.
        ReleaseComponentLayer();
        return instr::kErrConnect;
    }
    std::string message;
    Variant connected;
    bool ok = false;
    // The reply must convert to a boolean and be true; the adaptor also fills message by
    // reference.
    if (Call(kConnect, InvokeKind::Method, {Variant::Ref(message)}, &connected) != ComResult::Ok ||
        !connected.ToBool(ok) || !ok) {
        // A failed or refused connect releases the adaptor and the layer, so the destructor finds
        // nothing attached.
        m_dx10.ReleaseDispatch();
        ReleaseComponentLayer();
        m_errorCause =
            "Failed to connect.\nCheck that the DX10 is plugged into your USB port. The DX10Server "
            "application may need to be closed. Execute the program EndDX10Server.exe in the "
            "Orvane\\Bin directory and try again, you may need to try connecting twice.";
        return instr::kErrConnect;
    }
    m_connected = true;
    m_throughStandin = fw::IsStandinComponent(kProgId);
    m_systemInfo = fw::Format("Description:\tDX10 LASER\nSerial Number:\t%s\nML10 Version:\t%s\nEC10 "
                              "Version:\t%s\nDX10 Version:\t%s",
                              Text(kDX10SerialNumber).c_str(), Text(kML10Version).c_str(),
                              Text(kEC10Version).c_str(), Text(kDX10Version).c_str());
    return instr::kSuccess;
}

int CLaserRenDX10::Disconnect() {
    // The adaptor is told to disconnect before it is released.
    if (m_dx10.IsAttached()) {
        Call(kDisconnect, InvokeKind::Method);
        m_dx10.ReleaseDispatch();
    }
    ReleaseComponentLayer();
    m_connected = false;
    m_initialized = false;
    m_systemStatus = "Disconnected";
    return instr::kSuccess;
}

void CLaserRenDX10::ReleaseComponentLayer() {
    // Uninitializes only when this object initialized the layer, so a second call does nothing.
    if (m_comInitialized)
        fw::ComUninit();
    m_comInitialized = false;
}

int CLaserRenDX10::Initialize() {
    ClearErrorCause();
    if (!m_connected)
        return instr::kErrNotConnected;
    m_systemStatus = "Initializing...";
    // Set before SetMeasurementMode, which refuses an uninitialized driver.
    m_initialized = true;
    SetMeasurementMode(MEAS_MODE_LINEAR);
    m_systemStatus = "Ready";
    return instr::kSuccess;
}

int CLaserRenDX10::SetUnits(enUnits units) {
    m_units = units;
    return instr::kSuccess;
}

int CLaserRenDX10::GetUnits(enUnits& units) {
    units = m_units;
    return instr::kSuccess;
}

int CLaserRenDX10::Capture(unsigned flags) {
    if (!IsAlive())
        return instr::kErrNotInitialized;
    ClearErrorCause();
    WaitForCaptureInterval();
    // CAPTURE_ALL takes both parts; the environment comes first, and a failure there skips the
    // measurement.
    const bool all = flags & CAPTURE_ALL;
    if (all || (flags & CAPTURE_ENVIRONMENT))
        if (int r = CaptureEnvironment(); r != instr::kSuccess)
            return r;
    if (all || (flags & CAPTURE_VALUE))
        if (int r = CaptureValue(); r != instr::kSuccess)
            return r;
    return instr::kSuccess;
}

bool CLaserRenDX10::Reading(fw::DispId id, const char* name, std::vector<Variant> args, double& value) {
    int32_t error = 0;
    // The adaptor reports its own error code through this by-reference argument, added after the
    // caller's arguments.
    args.push_back(Variant::Ref(error));
    Variant result;
    if (Call(id, InvokeKind::Method, std::move(args), &result) != ComResult::Ok) {
        // A failed call carries the adaptor's last error text in the cause.
        m_errorCause = fw::Format("The DX10 failed in %s: %s", name, m_dx10.LastErrorText().c_str());
        return false;
    }
    // A non-zero code, or a result that does not convert to double, is reported as an error with
    // the code.
    if (error != 0 || !result.ToDouble(value)) {
        m_errorCause = fw::Format("The DX10 reported error %d in %s.", int(error), name);
        return false;
    }
    // NaN and infinity are refused, so they never reach a stored value.
    if (!std::isfinite(value)) {
        m_errorCause = fw::Format("The DX10 gave a value that is not a number in %s.", name);
        return false;
    }
    return true;
}

int CLaserRenDX10::CaptureEnvironment() {
    // Nothing is kept unless every value was read.
    EnvReading env;
    double humidity = 0.0, pressure = 0.0;
    // Reading stops at the first failure through short-circuiting, leaving that failure's cause.
    bool ok = Reading(kGetAirTemp, "GetAirTemp", {}, env.airTemperature) &&
              Reading(kGetHumidity, "GetHumidity", {}, humidity);
    // Sensors are numbered 1 to 3 for the adaptor, passed as float, and stored at index 0 to 2.
    for (int sensor = 1; ok && sensor <= 3; ++sensor)
        ok =
            Reading(kGetMatTemp, "GetMatTemp", {Variant(float(sensor))}, env.materialTemperature[sensor - 1]);
    ok = ok && Reading(kGetPressure, "GetPressure", {}, pressure);
    if (!ok)
        return instr::kErrEnvMode;
    // The humidity must come out as a whole number from 0 to 100.
    if (!fw::ToWholeInRange(humidity, 0, 100, env.humidity)) {
        m_errorCause = "The DX10 gave no humidity between 0 and 100 %.";
        return instr::kErrEnvMode;
    }
    // Pressure is scaled by 0.01 and must stay finite after scaling.
    if (!fw::ToConvertedReading(pressure, 0.01, -kLargestValue, kLargestValue, env.airPressure)) {
        m_errorCause = fw::Format("The DX10 gave an air pressure of %g that is out of range.", pressure);
        return instr::kErrEnvMode;
    }
    // Only here is m_env replaced, so a partial read leaves the previous environment.
    m_env = env;
    return instr::kSuccess;
}

int CLaserRenDX10::CaptureValue() {
    double reading = 0.0;
    if (!Reading(kGetLaserMeasurement, "GetLaserMeasurement", {}, reading))
        return instr::kErrCapture;
    const bool inch = m_units == UNITS_INCH;
    // Worked factors: linear metric gives sense * 1000, so 0.0123 becomes 12.3; linear inch gives
    // sense * 1000 / 25.4, so 0.0254 becomes 1.0; long straightness multiplies either by a further
    // 10; angular keeps the sense, times 0.206265 in inch units.
    double factor = m_sense;
    if (m_measMode == MEAS_MODE_ANGULAR) {
        if (inch)
            factor *= 0.206265;
    } else {
        factor *= inch ? 1000.0 / 25.4 : 1000.0;
        if (m_measMode == MEAS_MODE_STRAIGHTNESS_LONG)
            factor *= 10.0;
    }
    // The range is checked on the value in the program's unit: 1e308 m is no reading in mm either.
    double value = 0.0;
    if (!fw::ToConvertedReading(reading, factor, -kLargestValue, kLargestValue, value)) {
        m_errorCause = fw::Format("The DX10 gave a reading of %g that is out of range.", reading);
        return instr::kErrCapture;
    }
    // m_value and the status change only after a good reading; a failure keeps the last value.
    m_value = value;
    m_systemStatus = "OK";
    return instr::kSuccess;
}

int CLaserRenDX10::SetEnvMode(enEnvMode mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Only manual maps to the manual compensation; every other mode asks for automatic.
    Call(kAutoCompensationMode, InvokeKind::PropertyPut,
         {Variant(mode == ENV_MODE_MANUAL ? kCompensationManual : kCompensationAutomatic)});
    // The mode is stored whatever the adaptor did with it.
    m_envMode = mode;
    return instr::kSuccess;
}

int CLaserRenDX10::SetEnvDataManual(int, double, double, double) {
    return instr::kErrNotSupported;
}

int CLaserRenDX10::GetEnvMode(enEnvMode& mode) {
    mode = m_envMode;
    return instr::kSuccess;
}

int CLaserRenDX10::GetEnvData(int& humidity, double& airTemperature, double& materialTemperature1,
                              double& materialTemperature2, double& materialTemperature3,
                              double& airPressure) {
    return CopyEnvData(humidity, airTemperature, materialTemperature1, materialTemperature2,
                       materialTemperature3, airPressure);
}

int CLaserRenDX10::GetExpCoeff(double& coefficient) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    Variant v;
    if (Call(kExpansionCoefficient, InvokeKind::PropertyGet, {}, &v) != ComResult::Ok ||
        !v.ToDouble(coefficient)) {
        // A failed read, or a value that does not convert to double, reports the adaptor's last
        // error text.
        m_errorCause = m_dx10.LastErrorText();
        return instr::kErrExpCoeff;
    }
    return instr::kSuccess;
}

int CLaserRenDX10::SetExpCoeff(double coefficient) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // CheckExpCoeff decides which coefficients reach the box, and its refusal code is returned as
    // it is.
    if (const int refused = CheckExpCoeff(coefficient); refused != instr::kSuccess)
        return refused;
    if (Call(kExpansionCoefficient, InvokeKind::PropertyPut, {Variant(coefficient)}) != ComResult::Ok) {
        m_errorCause = m_dx10.LastErrorText();
        return instr::kErrExpCoeff;
    }
    return instr::kSuccess;
}

int CLaserRenDX10::GetDeadPathIFM(double& deadPath) {
    deadPath = 0.0;
    return instr::kErrNotSupported;
}

int CLaserRenDX10::SetDeadPathIFM(double) {
    return instr::kErrNotSupported;
}

int CLaserRenDX10::SetPresetIFM(double) {
    // The box has no preset.
    return m_initialized ? instr::kSuccess : instr::kErrNotInitialized;
}

int CLaserRenDX10::Reset(enResetType type) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // A full reset resets the data link and sets no datum.
    if (type == RESET_FULL) {
        Call(kResetDatalink, InvokeKind::Method);
        return instr::kSuccess;
    }
    Call(kDatum, InvokeKind::Method);
    // A zero reset sets the datum without waiting; other types wait 2 s afterwards.
    if (type != RESET_ZERO)
        fw::Context().clock->SleepMs(kDX10RunStartDatumWaitMs);
    return instr::kSuccess;
}

int CLaserRenDX10::GetIntensityIFM(int& intensity) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    Variant v;
    int32_t strength = 0;
    // The box counts the signal in tenths; anything outside 0..10 is no signal strength.
    if (Call(kSignalStrength, InvokeKind::PropertyGet, {}, &v) != ComResult::Ok || !v.ToLong(strength) ||
        strength < 0 || strength > 10) {
        m_errorCause = "The DX10 gave no signal strength between 0 and 100 %.";
        return instr::kErrRead;
    }
    // Example: a strength of 7 reports 70.
    intensity = int(strength) * 10;
    return instr::kSuccess;
}

int CLaserRenDX10::GetRangeIFM(enSensorRange& range) {
    // No range information is read; it is always reported as in range.
    range = SENSOR_IN_RANGE;
    return instr::kSuccess;
}

int CLaserRenDX10::GetStatusIFM(std::string& text, enStatusIFM& status) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    Variant v;
    int32_t bits = 0;
    if (Call(kML10Status, InvokeKind::PropertyGet, {}, &v) != ComResult::Ok || !v.ToLong(bits)) {
        // A laser whose state is not known is no laser to measure with.
        m_errorCause = "The DX10 did not report the state of the laser.";
        // The unknown state is kept in the fields as well as returned.
        m_status = STATUS_IFM_UNKNOWN;
        m_statusText = "LASER status not available";
        text = m_statusText;
        status = m_status;
        return instr::kErrNoStatusReply;
    }
    struct Fault {
        int32_t bit;
        int status;
        const char* text;
    };
    // Checked in this order, and the first set bit wins: bits 0x8080 report "LASER ML10 failed"
    // and skip the datum that the path error alone would set.
    static const Fault kFaults[] = {
        {0x10000, 9, "LASER not responding"}, {0x8000, 9, "LASER ML10 failed"}, {0x80, 2, "LASER path error"},
        {0x800, 1, "LASER Preheat"},          {0x4000, 8, "LASER unstable"},
    };
    // With no listed bit set, the status stays normal.
    m_status = STATUS_IFM_NORMAL;
    for (const Fault& f : kFaults)
        if (bits & f.bit) {
            m_status = enStatusIFM(f.status);
            m_statusText = f.text;
            // A broken beam path clears once the reading is zeroed again.
            if (f.bit == 0x80)
                Call(kDatum, InvokeKind::Method);
            break;
        }
    text = m_statusText;
    status = m_status;
    return instr::kSuccess;
}

int CLaserRenDX10::GetValueIFM(double& value) {
    // Returns the last captured value; Capture must run first for a fresh one.
    value = m_value;
    return instr::kSuccess;
}

int CLaserRenDX10::SetDirSense(enDirSense sense) {
    // Unlike the levels, setting the sense here needs Initialize.
    if (!m_initialized)
        return instr::kErrNotInitialized;
    switch (sense) {
    case DIR_SENSE_POSITIVE:
        m_sense = 1.0;
        break;
    case DIR_SENSE_NEGATIVE:
        m_sense = -1.0;
        break;
    case DIR_SENSE_TOGGLE:
        m_sense = -m_sense;
        break;
    default:
        return instr::kErrArgument;
    }
    return instr::kSuccess;
}

int CLaserRenDX10::GetDirSense(enDirSense& sense) {
    // Reading the sense back needs no Initialize here.
    sense = m_sense > 0 ? DIR_SENSE_POSITIVE : DIR_SENSE_NEGATIVE;
    return instr::kSuccess;
}

// Any filter is accepted and dropped; GetFilter always reports none.
int CLaserRenDX10::SetFilter(enFilterIFM) {
    return instr::kSuccess;
}

int CLaserRenDX10::GetFilter(enFilterIFM& filter) {
    filter = FILTER_NONE;
    return instr::kSuccess;
}

int CLaserRenDX10::SetMeasurementMode(enMeasMode mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Mode numbers are as the adaptor takes them; velocity is refused, and m_measMode stays as it
    // was.
    int32_t boxMode = 0;
    switch (mode) {
    case MEAS_MODE_LINEAR:
        boxMode = 2;
        break;
    case MEAS_MODE_ANGULAR:
        boxMode = 3;
        break;
    case MEAS_MODE_STRAIGHTNESS_LONG:
        boxMode = 5;
        break;
    case MEAS_MODE_STRAIGHTNESS_SHORT:
        boxMode = 4;
        break;
    case MEAS_MODE_VELOCITY:
        return instr::kErrNotSupported;
    default:
        return instr::kErrArgument;
    }
    // The box mode is set first, then the compensation is reset after every mode change.
    Call(kMeasurementMode, InvokeKind::PropertyPut, {Variant(boxMode)});
    // Linear measurements need the air compensation.
    if (mode == MEAS_MODE_LINEAR)
        Call(kAutoCompensationMode, InvokeKind::PropertyPut, {Variant(kCompensationAutomatic)});
    Call(kResetCompensation, InvokeKind::Method);
    // Stored last, so a refused mode never changes m_measMode.
    m_measMode = mode;
    return instr::kSuccess;
}

int CLaserRenDX10::GetMeasurementMode(enMeasMode& mode) {
    mode = m_measMode;
    return instr::kSuccess;
}
