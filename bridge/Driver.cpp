/*
 * Exposes a CMM bridge as a late-bound automation object: AddMembers registers each named member
 * with its id, and each handler unpacks the call's arguments, runs one Driver method and returns
 * its int32 status. Any AutomationError becomes a raised error. Connect attaches to the running
 * CMM application, loads the part program beside this module and picks out four of its commands,
 * which later moves, probe and speed calls drive. Offsets, limits and percentages persist through
 * BridgeSettings, and m_offset converts between the machine frame and the caller's frame. The
 * forms read through ReadPosition and ReadLimits, which m_ownerCalls runs on the bridge's thread.
 */
#include "bridge/Driver.h"

#include "bridge/Automation.h"
#include "bridge/VentrixWindow.h"
#include "cmm/ventrix/BridgeInterface.h"
#include "framework/core/Clock.h"
#include "framework/core/DeviceReading.h"
#include "framework/core/DispatchCall.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using fw::ComResult;
using fw::DispatchCall;
using fw::InvokeKind;
using fw::Variant;
using namespace bridge;

namespace {

// Ventrix members by the ids its automation interface gives them.
enum : fw::DispId {
    // PROGRAMS_ITEM and PROBES_ITEM share 0, and PROGRAM_NAME and PROBE_TIPS share 6. Each id is
    // only meaningful on the kind of object it is called on.
    APP_PROGRAMS = 1,
    APP_LEAVE = 8,
    APP_FIRMWARE_MAJOR = 29,
    APP_FIRMWARE_MINOR = 30,
    APP_VERSION = 31,
    PROGRAMS_ITEM = 0,
    PROGRAMS_COUNT = 1,
    PROGRAMS_OPEN = 8,
    PROGRAM_NAME = 6,
    PROGRAM_COMMANDS = 11,
    PROGRAM_PROBES = 15,
    PROGRAM_CLOSE = 20,
    PROGRAM_TIP_CHANGED = 24,
    PROGRAM_RUNNING = 34,
    PROGRAM_PROBE_NAME = 64,
    COMMAND_FEATURE = 9,
    COMMAND_MOVE_DATA = 11,
    COMMAND_IS_READ_POINT = 15,
    COMMAND_IS_MOVE = 20,
    COMMAND_EXECUTE = 31,
    COMMAND_TYPE = 78,
    COMMAND_SET_FIELD = 80,
    FEATURE_POINT = 67,
    MOVE_TARGET = 3,
    PROBES_ITEM = 0,
    PROBES_TIP_CHANGED = 7,
    PROBES_DONE = 8,
    PROBES_ACTIVE = 9,
    PROBE_TIPS = 6,
    TIPS_ITEM = 5,
    TIP_POINT = 7,
    POINT_SET = 7,
};

// Field numbers passed as the second argument of COMMAND_SET_FIELD, after the value's text and
// before a trailing 0.
enum : int32_t { FIELD_ACCEL_X = 89, FIELD_ACCEL_Y = 90, FIELD_ACCEL_Z = 91, FIELD_MOVE_SPEED = 95 };

// The order matches BridgeAccess::ReadLimits, and the same names serve as setting keys, so index i
// of a limits array always maps to one setting.
const char* const kLimitNames[6] = {"XPlus", "YPlus", "ZPlus", "XMinus", "YMinus", "ZMinus"};
// FindTip reports texts[0] when no probe is found, texts[1] when the probe has no tips, and
// texts[2] when it has no first tip.
const char* const kSetupPinTexts[3] = {"Unable to get the Ventrix probe information",
                                       "Unable to get the Ventrix probe Tips information",
                                       "Unable to get the Ventrix probe Tip information"};
const char* const kGetPinTexts[3] = {"Unable to get the Ventrix Orvane probe information",
                                     "Unable to get the Ventrix Dummy probe Tips information",
                                     "Unable to get the Ventrix Dummy probe Tip information"};
// Setting keys for m_offset[0..2]. SetupProbePin and GetProbePin write them, and ReConnect reads
// them back.
const char* const kOffsetNames[3] = {"Xoffset", "Yoffset", "Zoffset"};
// Written by SetupPerMaxAccel; read back with zero refused by ReConnect and GetAccel.
const char* const kPerMaxAccelNames[3] = {"PerMaxAccelX", "PerMaxAccelY", "PerMaxAccelZ"};
// Both the default and the upper bound of every percentage setting.
constexpr double kFullPercentage = 100;

// Versions of Ventrix that leak memory and are refused, and one that works but slowly.
const char* const kRefusedVersions[] = {"3.0", "3.1"};
// Versions are compared as exact texts, so only these exact texts are refused or warned about.
// kTestedVersion appears only in the messages.
const char* const kSlowVersions[] = {"3.5"};
const char kTestedVersion[] = "4.2";

// Used to compare the open program's name regardless of letter case. The unsigned char parameter
// keeps toupper defined for bytes above 127.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// Rounds halves to the even neighbour, as the number texts of the commands need.
long long RoundEven(double v) {
    // llrint follows the current rounding mode; under the default round-to-nearest mode, 2.5 gives
    // 2, 3.5 gives 4 and 97.5 gives 98.
    return std::llrint(v);
}

// Reads the call's double arguments from first on.
bool Doubles(DispatchCall& c, size_t count, double* out) {
    // A wrong argument count is caught before any value is read. The loop stops at the first
    // argument that cannot be read as a double, so out is filled only up to it.
    if (!c.Expect(count))
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!c.Get(i, out[i]))
            return false;
    return true;
}

// Stops at the first output that cannot be written; the callers then return c.Status() instead of
// a status value.
bool SetOuts(DispatchCall& c, const double* values, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!c.SetOut(i, Variant(values[i])))
            return false;
    return true;
}

// The module this code lies in, for the folder of the part program.
const int kModuleAnchor = 0;

} // namespace

// All members are registered here, so the object answers every member as soon as it exists.
// m_forms may be null: Connect then ends with "User abort.", a manual MoveTo fails, and Settle
// only sleeps.
Driver::Driver(fw::ComponentHost& host, std::unique_ptr<BridgeForms> forms)
    : DispatchTable(kProgId), m_host(host), m_forms(std::move(forms)) {
    AddMembers();
}

Driver::~Driver() = default;

// Records text for the LastError property and passes the status through, so a method can fail in
// one return statement.
int32_t Driver::Fail(const std::string& text, int32_t status) {
    m_lastError = text;
    return status;
}

// The bool form of Fail, used by the connection steps that Connect chains with ||.
bool Driver::Refuse(const std::string& text) {
    m_lastError = text;
    return false;
}

// A missing setting yields def. Text that is not a number is overwritten with def and the call
// raises. For example, MaxAccel set to "abc" becomes "1000", this call fails, and the next one
// returns 1000.
double Driver::Setting(const std::string& name, double def) {
    BridgeSettings settings(m_host.HostSettings());
    double v = def;
    if (settings.Number(name, def, v))
        return v;
    // The call that finds the text fails once and says so; the default stands in from then on,
    // so the bridge is never locked out until someone edits the settings by hand.
    settings.SetNumber(name, def);
    throw AutomationError("Type mismatch: the setting \"" + name +
                          "\" is not a number; it was replaced by "
                          "its default " +
                          BridgeSettings::NumberText(def));
}

// Accepts (0, 100], or [0, 100] when zeroAllowed. For example, 0 with zeroAllowed false, or 150,
// is stored back as 100 and raises. NaN cannot arrive, because Setting only returns finite values.
double Driver::Percentage(const std::string& name, bool zeroAllowed) {
    const double v = Setting(name, kFullPercentage);
    if ((v > 0 || (zeroAllowed && v == 0)) && v <= kFullPercentage)
        return v;
    BridgeSettings(m_host.HostSettings()).SetNumber(name, kFullPercentage);
    throw AutomationError("Type mismatch: the setting \"" + name +
                          "\" is not a percentage; it was replaced by "
                          "its default 100");
}

// Setting may already raise for non-numeric text. A number that fw::ToWholeInRange refuses for
// low..high is replaced by def, and the call raises.
int32_t Driver::WholeSetting(const std::string& name, int low, int high, int def) {
    int whole = def;
    if (fw::ToWholeInRange(Setting(name, def), low, high, whole))
        return whole;
    BridgeSettings(m_host.HostSettings()).SetNumber(name, def);
    throw AutomationError("Type mismatch: the setting \"" + name + "\" is not a whole number from " +
                          std::to_string(low) + " to " + std::to_string(high) +
                          "; it was replaced by its default " + std::to_string(def));
}

// The helper lambdas cover the common shapes: plain takes no arguments, threeIn takes three
// doubles, and threeOut fills three doubles by reference. Members with other shapes are written
// out in full below.
void Driver::AddMembers() {
    // Every member raises an automation failure to its caller as an error with its description.
    auto guarded = [this](const char* name, fw::DispId id, InvokeKind kind, Handler h) {
        AddMember(
            name, kind,
            [h](DispatchCall& c) {
                // Only AutomationError is turned into a raised error; any other exception leaves
                // the handler unchanged.
                try {
                    return h(c);
                } catch (const AutomationError& e) {
                    return c.Raise(e.what());
                }
            },
            id);
    };
    // The Driver's status goes back as the call's return value with the call itself reporting Ok,
    // so a bridge failure shows in the status and LastError, not as an error.
    auto status = [](DispatchCall& c, int32_t r) {
        c.Return(Variant(r));
        return ComResult::Ok;
    };
    auto plain = [&](const char* name, fw::DispId id, int32_t (Driver::*fn)()) {
        guarded(name, id, InvokeKind::Method, [this, fn, status](DispatchCall& c) {
            return c.Expect(0) ? status(c, (this->*fn)()) : c.Status();
        });
    };
    auto threeOut = [&](const char* name, fw::DispId id, int32_t (Driver::*fn)(double&, double&, double&)) {
        // The caller's values are read in first, so they stay in place where fn leaves them. An
        // argument that cannot be read keeps 0. The outputs are written back whatever status fn
        // returns.
        guarded(name, id, InvokeKind::Method, [this, fn, status](DispatchCall& c) {
            if (!c.Expect(3))
                return c.Status();
            double v[3] = {0, 0, 0};
            for (size_t i = 0; i < 3; ++i)
                c.Get(i, v[i]);
            const int32_t r = (this->*fn)(v[0], v[1], v[2]);
            return SetOuts(c, v, 3) ? status(c, r) : c.Status();
        });
    };
    auto threeIn = [&](const char* name, fw::DispId id, int32_t (Driver::*fn)(double, double, double)) {
        guarded(name, id, InvokeKind::Method, [this, fn, status](DispatchCall& c) {
            double v[3];
            // Arguments are checked and read in full before the Driver method runs, so a bad
            // argument never reaches the machine.
            return Doubles(c, 3, v) ? status(c, (this->*fn)(v[0], v[1], v[2])) : c.Status();
        });
    };

    plain("Connect", DISPID_CONNECT, &Driver::Connect);
    plain("Disconnect", DISPID_DISCONNECT, &Driver::Disconnect);
    plain("ReConnect", DISPID_RECONNECT, &Driver::ReConnect);
    guarded("GetPosition", DISPID_GETPOSITION, InvokeKind::Method, [this, status](DispatchCall& c) {
        if (!c.Expect(3))
            return c.Status();
        double v[3] = {0, 0, 0};
        for (size_t i = 0; i < 3; ++i)
            c.Get(i, v[i]);
        // A failed reading leaves the caller's variables as they were.
        const int32_t r = GetPosition(v[0], v[1], v[2]);
        // Only a successful reading writes the outputs; a failed one still returns its status.
        if (r == kSuccess && !SetOuts(c, v, 3))
            return c.Status();
        return status(c, r);
    });
    threeIn("MoveTo", DISPID_MOVETO, &Driver::MoveTo);
    threeIn("SetupProbePin", DISPID_SETUPPROBEPIN, &Driver::SetupProbePin);
    threeOut("GetProbePin", DISPID_GETPROBEPIN, &Driver::GetProbePin);
    guarded("GetLimits", DISPID_GETLIMITS, InvokeKind::Method, [this, status](DispatchCall& c) {
        if (!c.Expect(6))
            return c.Status();
        // All six outputs are written even when GetLimits reports failure, with zeros where
        // nothing was read.
        std::array<double, 6> v{};
        const int32_t r = GetLimits(v);
        return SetOuts(c, v.data(), 6) ? status(c, r) : c.Status();
    });
    guarded("SetLimits", DISPID_SETLIMITS, InvokeKind::Method, [this, status](DispatchCall& c) {
        std::array<double, 6> v{};
        return Doubles(c, 6, v.data()) ? status(c, SetLimits(v)) : c.Status();
    });
    guarded("SetupPerMaxVel", DISPID_SETUPPERMAXVEL, InvokeKind::Method, [this, status](DispatchCall& c) {
        double v = 0;
        return Doubles(c, 1, &v) ? status(c, SetupPerMaxVel(v)) : c.Status();
    });
    guarded("GetMaxVel", DISPID_GETMAXVEL, InvokeKind::Method, [this, status](DispatchCall& c) {
        if (!c.Expect(1))
            return c.Status();
        double v = 0;
        const int32_t r = GetMaxVel(v);
        return c.SetOut(0, Variant(v)) ? status(c, r) : c.Status();
    });
    threeIn("SetupPerMaxAccel", DISPID_SETUPPERMAXACCEL, &Driver::SetupPerMaxAccel);
    guarded("GetMaxAccel", DISPID_GETMAXACCEL, InvokeKind::Method, [this, status](DispatchCall& c) {
        if (!c.Expect(3))
            return c.Status();
        // Each axis gets the absolute maximum that ReadConnectSettings read from MaxAccel, not the
        // stored percentages that GetAccel applies.
        const double v[3] = {m_maxAccel, m_maxAccel, m_maxAccel};
        return SetOuts(c, v, 3) ? status(c, kSuccess) : c.Status();
    });
    guarded("GetTempComp", DISPID_GETTEMPCOMP, InvokeKind::Method, [this, status](DispatchCall& c) {
        if (!c.Expect(1))
            return c.Status();
        return c.SetOut(0, Variant(m_tempComp)) ? status(c, kSuccess) : c.Status();
    });
    threeOut("GetAccel", DISPID_GETACCEL, &Driver::GetAccel);

    // Returns the cached flag; the CMM application is not asked.
    guarded("Volcomp", DISPID_VOLCOMP, InvokeKind::PropertyGet, [this](DispatchCall& c) {
        c.Return(Variant::Bool(m_volcomp));
        return ComResult::Ok;
    });
    // The put goes through PutVolcomp, which warns the operator whenever the value changes.
    guarded("Volcomp", DISPID_VOLCOMP, InvokeKind::PropertyPut, [this](DispatchCall& c) {
        bool on = false;
        if (!c.Expect(1) || !c.Get(0, on))
            return c.Status();
        PutVolcomp(on);
        return ComResult::Ok;
    });
    guarded("FirmwareVersion", DISPID_FIRMWAREVERSION, InvokeKind::PropertyGet, [this](DispatchCall& c) {
        c.Return(Variant(FirmwareVersion()));
        return ComResult::Ok;
    });
    guarded("CmmSerialNo", DISPID_CMMSERIALNO, InvokeKind::PropertyGet, [this](DispatchCall& c) {
        // A missing serial reads as the fixed default text without being stored.
        c.Return(Variant(BridgeSettings(m_host.HostSettings()).Text("CmmSerialNo", "12345678")));
        return ComResult::Ok;
    });
    guarded("CmmSerialNo", DISPID_CMMSERIALNO, InvokeKind::PropertyPut, [this](DispatchCall& c) {
        std::string serial;
        if (!c.Expect(1) || !c.Get(0, serial))
            return c.Status();
        BridgeSettings(m_host.HostSettings()).SetText("CmmSerialNo", serial);
        return ComResult::Ok;
    });
    guarded("LastError", DISPID_LASTERROR, InvokeKind::PropertyGet, [this](DispatchCall& c) {
        c.Return(Variant(m_lastError));
        return ComResult::Ok;
    });
    guarded("IsConnected", DISPID_ISCONNECTED, InvokeKind::PropertyGet, [this](DispatchCall& c) {
        c.Return(Variant::Bool(m_isConnected));
        return ComResult::Ok;
    });
    // Sets the flag only; nothing is connected or disconnected.
    guarded("IsConnected", DISPID_ISCONNECTED, InvokeKind::PropertyPut, [this](DispatchCall& c) {
        bool v = false;
        if (!c.Expect(1) || !c.Get(0, v))
            return c.Status();
        m_isConnected = v;
        return ComResult::Ok;
    });
}

// --- connection -----------------------------------------------------------------------------------

int32_t Driver::Connect() {
    // The flag is cleared first, so any early return, or any error raised by the three steps,
    // leaves the bridge unconnected. The || chain stops at the first step that refuses, and that
    // step has already set LastError.
    m_lastError.clear();
    m_isConnected = false;
    if (!AttachVentrix() || !LoadPartProgram() || !FindCommands())
        return kNotConnected;
    // The flag is true while the parameter form is up; a cancel or failure clears it again below.
    m_isConnected = true;
    if (!m_reconnecting) {
        std::string error;
        if (!m_forms || !m_forms->AskParameters(*this, m_host.HostSettings(), error)) {
            // A cancelled parameter form leaves the bridge unconnected.
            m_isConnected = false;
            return Fail(error.empty() ? "User abort." : error, kNotConnected);
        }
    }
    // Read after the form, so values the operator just confirmed take effect. Each read may raise
    // after storing a default, which ends Connect before the probe pin is read.
    ReadConnectSettings();
    double x = 0, y = 0, z = 0;
    // The connection ends by reading the probe pin, which loads m_offset and stores it. Connect
    // returns that read's status.
    return GetProbePin(x, y, z);
}

// Checks for the application's window before creating its automation object, so the operator gets
// an explanation instead of a failed create.
bool Driver::AttachVentrix() {
    if (!VentrixWindow::Exists(m_host.StorePath())) {
        m_host.HostPrompt().Ask(
            "Before connecting to this interface Ventrix must be running.\n\nEnsure that the "
            "machine is homed and that the counters are working",
            "", fw::MB_OK | fw::MB_ICONERROR, 0);
        return Refuse("Ventrix not running");
    }
    m_application.reset();
    if (m_host.CreateObject(bridge::kVentrixApplicationProgId, m_application) != ComResult::Ok ||
        !m_application) {
        m_application.reset();
        return Refuse("Unable to obtain a connection to the Ventrix application");
    }
    // After the first ReConnect, version checks are skipped for every later attach.
    if (m_reconnecting)
        return true;
    // Text raises "Type mismatch" when the version is not text, and the error reaches the caller
    // through guarded.
    const std::string version = Automation::Text(Automation::Get(m_application, APP_VERSION));
    for (const char* refused : kRefusedVersions)
        if (version == refused) {
            m_host.HostPrompt().Ask(
                std::string(
                    "The version of Ventrix that you are running is known to suffer from memory leaks\n\n"
                    "and will not run.\n\nThis interface has been tested with Ventrix ") +
                    kTestedVersion,
                "", fw::MB_OK | fw::MB_ICONWARNING, 0);
            return Refuse("Unsuitable version of Ventrix");
        }
    // A slow version only warns; the attach still succeeds.
    for (const char* slow : kSlowVersions)
        if (version == slow)
            m_host.HostPrompt().Ask(
                std::string(
                    "The version of Ventrix that you are running has been tested and found to be rather "
                    "slow.\n\nVentrix ") +
                    kTestedVersion + " or later is recommended",
                "", fw::MB_OK | fw::MB_ICONWARNING, 0);
    return true;
}

// The program file must exist beside this module. A single open program is kept only when it is
// that program (name compared in upper case) and is closed otherwise. With several open, all are
// closed, and the program is then opened from the path.
bool Driver::LoadPartProgram() {
    const std::string path = fw::Paths::Join(fw::Paths::ModuleFolder(&kModuleAnchor), kProgramName);
    if (!fw::Paths::Exists(path))
        return Refuse("Unable to find the Ventrix program " + path);
    const fw::DispatchPtr programs = Automation::Object(Automation::Get(m_application, APP_PROGRAMS));
    // The count arrives as a number and is truncated to a whole count of open programs.
    const long count = long(Automation::Number(Automation::Get(programs, PROGRAMS_COUNT)));
    m_partProgram.reset();
    if (count == 1) {
        fw::DispatchPtr only =
            Automation::Object(Automation::Call(programs, PROGRAMS_ITEM, {Variant(int16_t(1))}));
        if (Upper(Automation::Text(Automation::Get(only, PROGRAM_NAME))) == "ORVANE.PRG")
            m_partProgram = only;
        else
            Automation::Call(only, PROGRAM_CLOSE);
    } else if (count > 1) {
        // All programs are collected before any is closed, so closing cannot shift the 1-based
        // indexes used to fetch the rest.
        std::vector<fw::DispatchPtr> open;
        for (long i = 1; i <= count; ++i)
            open.push_back(
                Automation::Object(Automation::Call(programs, PROGRAMS_ITEM, {Variant(int16_t(i))})));
        for (const fw::DispatchPtr& program : open)
            Automation::Call(program, PROGRAM_CLOSE);
    }
    if (!m_partProgram) {
        // Variant::Ref needs a variable it can refer to, so the path is copied into a mutable
        // string.
        std::string pathArg = path;
        m_partProgram = Automation::Object(
            Automation::Call(programs, PROGRAMS_OPEN, {Variant::Ref(pathArg), Variant("CMM1")}));
        if (!m_partProgram)
            return Refuse("Unable to load the Ventrix program " + path);
    }
    return true;
}

bool Driver::FindCommands() {
    // Marks the program as not running before its commands are searched.
    Automation::Put(m_partProgram, PROGRAM_RUNNING, Variant::Bool(false));
    // Pointers from an earlier connection are dropped, so a command missing from this program
    // cannot survive from the last one.
    m_moveCommand.reset();
    m_moveSpeedCommand.reset();
    m_readPointCommand.reset();
    m_accelCommand.reset();
    std::vector<Variant> commands;
    if (!Automation::Get(m_partProgram, PROGRAM_COMMANDS).ToArray(commands))
        throw AutomationError("Type mismatch");
    // A command is classed by the read-point flag first, then the move flag, then its type text.
    // When several commands match one kind, the last one wins.
    for (const Variant& v : commands) {
        const fw::DispatchPtr command = Automation::Object(v);
        if (Automation::Flag(Automation::Get(command, COMMAND_IS_READ_POINT))) {
            m_readPointCommand = command;
        } else if (Automation::Flag(Automation::Get(command, COMMAND_IS_MOVE))) {
            m_moveCommand = command;
        } else {
            const std::string type = Automation::Text(Automation::Get(command, COMMAND_TYPE));
            if (type == "Move Speed")
                m_moveSpeedCommand = command;
            else if (type == "Acceleration")
                m_accelCommand = command;
        }
    }
    // Missing commands are reported in a fixed order, so LastError names only the first one
    // missing.
    if (!m_moveCommand)
        return Refuse("Unable to find the Ventrix move command");
    if (!m_readPointCommand)
        return Refuse("Unable to find the Ventrix Read Point command");
    if (!m_moveSpeedCommand)
        return Refuse("Unable to find the Ventrix Move Speed Command");
    if (!m_accelCommand)
        return Refuse("Unable to find the Ventrix Accel Command");
    return true;
}

void Driver::ReadConnectSettings() {
    // The kinds of temperature compensation: 0 none, 1 linear, 2 parametric.
    m_tempComp = WholeSetting("TempComp", 0, 2, 0);
    m_perMaxVel = Percentage("PerMaxVel", true);
    m_maxAccel = Setting("MaxAccel", 1000);
    m_volcomp = BridgeSettings(m_host.HostSettings()).Flag("Volcomp", true);
    // SetTime is in seconds; Settle multiplies it by 1000.
    m_setTime = float(Setting("SetTime", 1));
    // Any nonzero Manual value makes MoveTo guide the operator through the form instead of
    // commanding a move.
    m_manual = Setting("Manual", 0) != 0;
}

int32_t Driver::ReConnect() {
    // The flag is never cleared here, so this Connect and every later one skip the version checks
    // and the parameter form.
    m_reconnecting = true;
    if (int32_t r = Connect(); r != kSuccess)
        return r;
    // The stored acceleration percentages are sent to the machine again; a non-positive or
    // out-of-range stored value raises here after being reset to 100.
    if (int32_t r =
            SetupPerMaxAccel(Percentage(kPerMaxAccelNames[0], false), Percentage(kPerMaxAccelNames[1], false),
                             Percentage(kPerMaxAccelNames[2], false));
        r != kSuccess)
        return r;
    if (int32_t r = SetupPerMaxVel(m_perMaxVel); r != kSuccess)
        return r;
    // The offsets come from the settings, which GetProbePin inside Connect has just written from
    // the probe tip.
    for (size_t i = 0; i < 3; ++i)
        m_offset[i] = Setting(kOffsetNames[i], 0);
    return kSuccess;
}

int32_t Driver::Disconnect() {
    m_lastError.clear();
    m_isConnected = false;
    // The application is asked to let go before the references are released. If that request
    // raises, the error reaches the caller and the references are kept.
    if (m_application)
        Automation::Put(m_application, APP_LEAVE, Variant::Bool(true));
    m_moveCommand.reset();
    m_moveSpeedCommand.reset();
    m_readPointCommand.reset();
    m_accelCommand.reset();
    m_application.reset();
    m_partProgram.reset();
    return kSuccess;
}

// --- position and moves ---------------------------------------------------------------------------

int32_t Driver::GetPosition(double& x, double& y, double& z) {
    // Without a read-point command, which only a successful FindCommands provides, the call raises
    // instead of returning a status.
    m_lastError.clear();
    if (!m_readPointCommand)
        throw AutomationError("Object variable or With block variable not set");
    // Ventrix's own errors never reach the caller: a failed reading is a failed status.
    try {
        Automation::Call(m_readPointCommand, COMMAND_EXECUTE);
    } catch (const AutomationError&) {
    }
    // p is passed by reference so the feature call can fill the three coordinates.
    double p[3] = {0, 0, 0};
    bool read = false;
    try {
        const fw::DispatchPtr feature =
            Automation::Object(Automation::Get(m_readPointCommand, COMMAND_FEATURE));
        read =
            Automation::Flag(Automation::Call(feature, FEATURE_POINT,
                                              {Variant(int32_t(12)), Variant(int32_t(3)), Variant::Ref(p[0]),
                                               Variant::Ref(p[1]), Variant::Ref(p[2])}));
    } catch (const AutomationError&) {
        read = false;
    }
    if (!read)
        return Fail("The Ventrix Feature Read Point command failed");
    // Offsets are subtracted to move from the machine frame to the caller's frame. For example, a
    // reading of 105 with offset 5 gives 100.
    x = p[0] - m_offset[0];
    y = p[1] - m_offset[1];
    z = p[2] - m_offset[2];
    return kSuccess;
}

// The inverse of GetPosition's conversion: the offsets are added, so a target of 100 with offset 5
// goes to the machine as 105.
int32_t Driver::MoveTo(double x, double y, double z) {
    fw::DispatchPtr point;
    if (m_host.CreateObject("VTXAPP.PointData", point) != ComResult::Ok || !point)
        throw AutomationError("Unable to create the Ventrix point object");
    Automation::Call(point, POINT_SET,
                     {Variant(x + m_offset[0]), Variant(y + m_offset[1]), Variant(z + m_offset[2])});
    // The program is marked running for the move and marked not running again once it has ended.
    Automation::Put(m_partProgram, PROGRAM_RUNNING, Variant::Bool(true));
    if (m_manual) {
        // The form compares the machine position (offsets taken off) with the target in that frame.
        std::string error;
        // With no forms, a manual move fails with kFailed and the default message.
        const int32_t r = m_forms ? m_forms->GuideTo(*this, x, y, z, error) : kFailed;
        if (r == kCancelled)
            return Fail("User abort.", kCancelled);
        if (r != kSuccess)
            return Fail(error.empty() ? "The positioning form could not be shown" : error);
    } else {
        const fw::DispatchPtr moveData =
            Automation::Object(Automation::Get(m_moveCommand, COMMAND_MOVE_DATA));
        // The target point is handed over by reference, as an object.
        Automation::PutRef(moveData, MOVE_TARGET, Variant(point));
        try {
            Automation::Call(m_moveCommand, COMMAND_EXECUTE);
        } catch (const AutomationError& e) {
            // A move that did not happen must not pass for one that did.
            Automation::Put(m_partProgram, PROGRAM_RUNNING, Variant::Bool(false));
            return Fail(std::string("The Ventrix move command failed: ") + e.what());
        }
        // After an automatic move, waits SetTime so the machine can come to rest before the next
        // reading.
        Settle();
    }
    Automation::Put(m_partProgram, PROGRAM_RUNNING, Variant::Bool(false));
    return kSuccess;
}

// Loops until more than SetTime has passed, sleeping 20 ms between checks and letting the forms
// work while waiting. For example, SetTime 1 waits just over 1000 ms. The unsigned subtraction of
// ticks stays correct if the counter wraps, and SetTime 0 still sleeps at least once.
void Driver::Settle() {
    fw::Clock& clock = m_host.HostClock();
    const uint64_t start = clock.TickMs();
    const double settleMs = double(m_setTime) * 1000.0;
    while (double(clock.TickMs() - start) <= settleMs) {
        if (m_forms)
            m_forms->ProcessMessages();
        clock.SleepMs(20);
    }
}

// --- probe ------------------------------------------------------------------------------------------

fw::DispatchPtr Driver::FindTip(const char* const texts[3], fw::DispatchPtr& probes) {
    // probes is also handed back, so the caller can act on the collection the tip came from.
    probes = Automation::Object(Automation::Get(m_partProgram, PROGRAM_PROBES));
    if (!probes) {
        Fail("Unable to get the Ventrix probes information");
        return nullptr;
    }
    std::string name;
    // A failed or empty probe-name read falls back to the fixed name, and then to "SERVICE".
    try {
        name = Automation::Text(Automation::Get(m_partProgram, PROGRAM_PROBE_NAME));
    } catch (const AutomationError&) {
    }
    if (name.empty())
        name = "ORVANE";
    fw::DispatchPtr probe = Automation::Object(Automation::Call(probes, PROBES_ITEM, {Variant(name)}));
    if (!probe)
        probe = Automation::Object(Automation::Call(probes, PROBES_ITEM, {Variant("SERVICE")}));
    if (!probe) {
        // Fail's status is not used here; the null result tells the caller, and the message is
        // left for LastError.
        Fail(texts[0]);
        return nullptr;
    }
    const fw::DispatchPtr tips = Automation::Object(Automation::Get(probe, PROBE_TIPS));
    if (!tips) {
        Fail(texts[1]);
        return nullptr;
    }
    fw::DispatchPtr tip = Automation::Object(Automation::Call(tips, TIPS_ITEM, {Variant(int16_t(1))}));
    if (!tip)
        Fail(texts[2]);
    return tip;
}

// Writes the pin as the first tip's point, clears the probes' active flag and notifies both the
// probes and the program of the change. It then keeps the pin as m_offset and stores it, so later
// readings and moves use the new frame.
int32_t Driver::SetupProbePin(double x, double y, double z) {
    m_lastError.clear();
    fw::DispatchPtr probes;
    const fw::DispatchPtr tip = FindTip(kSetupPinTexts, probes);
    if (!tip)
        return kFailed;
    fw::DispatchPtr point;
    if (m_host.CreateObject("VTXAPP.PointData", point) != ComResult::Ok || !point)
        throw AutomationError("Unable to create the Ventrix point object");
    Automation::Call(point, POINT_SET, {Variant(x), Variant(y), Variant(z)});
    Automation::PutRef(tip, TIP_POINT, Variant(point));
    Automation::Put(probes, PROBES_ACTIVE, Variant::Bool(false));
    Automation::Call(probes, PROBES_TIP_CHANGED);
    Automation::Call(m_partProgram, PROGRAM_TIP_CHANGED);
    m_offset = {x, y, z};
    BridgeSettings settings(m_host.HostSettings());
    for (size_t i = 0; i < 3; ++i)
        settings.SetNumber(kOffsetNames[i], m_offset[i]);
    return kSuccess;
}

// The tip point's members with ids 1, 2 and 3 are read as the three coordinates. They become
// m_offset and are stored, and the probes are told the work is done.
int32_t Driver::GetProbePin(double& x, double& y, double& z) {
    m_lastError.clear();
    fw::DispatchPtr probes;
    const fw::DispatchPtr tip = FindTip(kGetPinTexts, probes);
    if (!tip)
        return kFailed;
    const fw::DispatchPtr point = Automation::Object(Automation::Get(tip, TIP_POINT));
    for (size_t i = 0; i < 3; ++i)
        m_offset[i] = Automation::Number(Automation::Get(point, fw::DispId(i + 1)));
    x = m_offset[0];
    y = m_offset[1];
    z = m_offset[2];
    BridgeSettings settings(m_host.HostSettings());
    for (size_t i = 0; i < 3; ++i)
        settings.SetNumber(kOffsetNames[i], m_offset[i]);
    Automation::Call(probes, PROBES_DONE);
    return kSuccess;
}

// --- machine data -------------------------------------------------------------------------------

int32_t Driver::GetLimits(std::array<double, 6>& limits) {
    // Setting may raise on unreadable text after storing 0; ReadLimits turns that error into a
    // status for the forms.
    for (size_t i = 0; i < 6; ++i)
        limits[i] = Setting(kLimitNames[i], 0);
    return kSuccess;
}

// Only the settings change; nothing is sent to the machine.
int32_t Driver::SetLimits(const std::array<double, 6>& limits) {
    BridgeSettings settings(m_host.HostSettings());
    for (size_t i = 0; i < 6; ++i)
        settings.SetNumber(kLimitNames[i], limits[i]);
    return kSuccess;
}

int32_t Driver::SetupPerMaxVel(double percent) {
    // Also refuses a value that is not a number, before anything reaches Ventrix or the settings.
    if (!(percent >= 0 && percent <= 100))
        return Fail("Invalid arguments for SetupPerMaxVel");
    // The machine receives a whole number, while the exact value is kept. For example, 49.5 is
    // sent as "50" and 50.5 as "50".
    const std::string text = std::to_string(RoundEven(percent));
    const bool set = Automation::Flag(
        Automation::Call(m_moveSpeedCommand, COMMAND_SET_FIELD,
                         {Variant(text), Variant(int32_t(FIELD_MOVE_SPEED)), Variant(int32_t(0))}));
    // A refused field leaves the command unexecuted and both m_perMaxVel and the setting
    // unchanged.
    if (!set)
        return Fail("Failed to set the Move Speed %");
    Automation::Call(m_moveSpeedCommand, COMMAND_EXECUTE);
    m_perMaxVel = percent;
    BridgeSettings(m_host.HostSettings()).SetNumber("PerMaxVel", percent);
    return kSuccess;
}

// Unlike the velocity, zero is refused. The percentages are stored first, with the old texts
// remembered, so a refused field can put the old texts back or remove the ones that did not exist.
int32_t Driver::SetupPerMaxAccel(double x, double y, double z) {
    const double percent[3] = {x, y, z};
    for (double p : percent)
        if (!(p > 0 && p <= 100))
            return Fail("Invalid arguments for SetupPerMaxAccel");
    BridgeSettings settings(m_host.HostSettings());
    std::optional<std::string> before[3];
    for (size_t i = 0; i < 3; ++i) {
        before[i] = settings.Find(kPerMaxAccelNames[i]);
        settings.SetNumber(kPerMaxAccelNames[i], percent[i]);
    }
    // Fields X, Z, Y in this order.
    const std::pair<int32_t, double> fields[3] = {{FIELD_ACCEL_X, x}, {FIELD_ACCEL_Z, z}, {FIELD_ACCEL_Y, y}};
    bool set = true;
    for (const auto& [field, p] : fields) {
        // Each axis gets its share of m_maxAccel as a whole number. For example, 50% of 1000 gives
        // "500", and 0.25% of 1000 (2.5) gives "2".
        const std::string text = std::to_string(RoundEven(p / 100.0 * m_maxAccel));
        set = set && Automation::Flag(Automation::Call(m_accelCommand, COMMAND_SET_FIELD,
                                                       {Variant(text), Variant(field), Variant(int32_t(0))}));
        if (!set)
            break;
    }
    if (!set) {
        // The stored percentages keep describing what the machine really runs at.
        for (size_t i = 0; i < 3; ++i) {
            if (before[i])
                settings.SetText(kPerMaxAccelNames[i], *before[i]);
            else
                settings.Remove(kPerMaxAccelNames[i]);
        }
        return Fail("Failed to set the Accel %");
    }
    // Executed once, after all three fields are set.
    Automation::Call(m_accelCommand, COMMAND_EXECUTE);
    return kSuccess;
}

int32_t Driver::GetAccel(double& x, double& y, double& z) {
    double* out[3] = {&x, &y, &z};
    for (size_t i = 0; i < 3; ++i)
        *out[i] = Percentage(kPerMaxAccelNames[i], false) * m_maxAccel / 100.0;
    return kSuccess;
}

int32_t Driver::GetMaxVel(double& speed) {
    // Read from the MoveSpeed setting (default 200), independent of the PerMaxVel percentage.
    speed = Setting("MoveSpeed", 200);
    return kSuccess;
}

void Driver::PutVolcomp(bool on) {
    // The bridge cannot switch volumetric compensation itself, so a change only prompts the
    // operator; the new value is cached and stored either way.
    if (on != m_volcomp)
        m_host.HostPrompt().Ask(std::string("This Cmm interface can not automatically switch volcomp ") +
                                    (on ? "ON" : "OFF") +
                                    "\n\nYou should ensure that Ventrix is configured correctly.",
                                "Volcomp Setting", fw::MB_OK | fw::MB_ICONINFORMATION, 0);
    m_volcomp = on;
    BridgeSettings(m_host.HostSettings()).SetFlag("Volcomp", on);
}

std::string Driver::FirmwareVersion() {
    // Both parts are truncated to whole numbers. For example, 4 and 2 give "4.2".
    const long major = long(Automation::Number(Automation::Get(m_application, APP_FIRMWARE_MAJOR)));
    const long minor = long(Automation::Number(Automation::Get(m_application, APP_FIRMWARE_MINOR)));
    return std::to_string(major) + "." + std::to_string(minor);
}

// --- what the forms read -----------------------------------------------------------------------------

int32_t Driver::ReadPosition(double& x, double& y, double& z) {
    // The status starts as kFailed and changes only if the call runs. An AutomationError becomes a
    // status and LastError, since the forms have no dispatch call to raise it through.
    int32_t r = kFailed;
    m_ownerCalls.Run([&] {
        try {
            r = GetPosition(x, y, z);
        } catch (const AutomationError& e) {
            r = Fail(e.what());
        }
    });
    return r;
}

int32_t Driver::ReadLimits(std::array<double, 6>& limits) {
    int32_t r = kFailed;
    // Same pattern as ReadPosition: GetLimits raises only from Setting, and that error becomes a
    // failed status.
    m_ownerCalls.Run([&] {
        try {
            r = GetLimits(limits);
        } catch (const AutomationError& e) {
            r = Fail(e.what());
        }
    });
    return r;
}

void Driver::ServeUntil(const std::function<void()>& start, const std::atomic<bool>& done) {
    // The forms' own work starts through start, while this thread runs the reads they send until
    // done is set.
    m_ownerCalls.ServeUntil(start, done);
}
