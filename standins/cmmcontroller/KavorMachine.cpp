/*
 * Answers Kavor text commands and control bytes from a machine model, each text answer being CR LF
 * lines closed by a "%" line. Settings the controller keeps itself live here: the workpiece
 * parameters, temperature and volumetric compensation flags, probe pin, move extras and parameters
 * named in SET_PAR. Speeds, accelerations, moves, homing, temperatures and errors go to
 * CMachineModel. A servo error's text goes out once, through either Unsolicited or the status
 * byte, tracked by m_errorReported, which resets once the error clears. Files in the folder change
 * what SHOW CONSTS, 1 and SHOW VOLCOMP answer.
 */
#include "standins/cmmcontroller/KavorMachine.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"
#include "standins/volcompcommon/TextLines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cmm_standin {

namespace {

constexpr const char* kConstantsFile = "CONSTANTS.DAT";
constexpr const char* kMapFile = "VOLCOMP.CMP";

// Splits at every comma and strips leading spaces only; "a, b,,c" gives "a", "b", "", "c", and an
// empty text gives one empty field.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> fields;
    size_t begin = 0;
    for (;;) {
        const size_t comma = text.find(',', begin);
        std::string field = text.substr(begin, comma == std::string::npos ? comma : comma - begin);
        const size_t first = field.find_first_not_of(' ');
        fields.push_back(first == std::string::npos ? std::string() : field.substr(first));
        if (comma == std::string::npos)
            return fields;
        begin = comma + 1;
    }
}

// Up to four numbers of a speed or acceleration command; an empty field is -1 (keep). False for a
// field that is no number.
bool AxisValues(const std::string& arguments, std::array<double, 4>& values) {
    values = {-1.0, -1.0, -1.0, -1.0};
    const std::vector<std::string> fields = Split(arguments);
    // Fields past the fourth are ignored here; MOVPAR takes its extra fields separately.
    for (size_t i = 0; i < fields.size() && i < 4; ++i) {
        if (fields[i].empty())
            continue;
        bool whole = false;
        // whole tells whether the entire field was read as a number, so "12x" is refused.
        values[i] = fw::ToDouble(fields[i], &whole);
        if (!whole || !std::isfinite(values[i]))
            return false;
    }
    return true;
}

std::string Values(const std::array<double, 4>& values) {
    // Always four values with one decimal each, e.g. "500.0,400.0,300.0,200.0".
    return fw::Format("%.1f,%.1f,%.1f,%.1f", values[0], values[1], values[2], values[3]);
}

} // namespace

CKavorMachine::CKavorMachine(CMachineModel& machine, std::string folder)
    : m_machine(machine), m_folder(std::move(folder)) {}

// An empty list gives only "%\r\n", which acknowledges the setting commands.
std::string CKavorMachine::Reply(std::initializer_list<std::string> lines) const {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes + "%\r\n";
}

std::string CKavorMachine::Error(const std::string& why) const {
    return Reply({"ERROR " + why});
}

std::string CKavorMachine::Status() {
    // A servo error not yet reported on its own goes before the status word.
    if (const std::string error = m_machine.ErrorText(); !error.empty()) {
        // The "ERROR 17" text goes out once across Status and Unsolicited; each status request
        // while the error stands still answers "ERROR".
        const std::string report = m_errorReported ? std::string() : "ERROR 17: " + error + "\r\n";
        m_errorReported = true;
        return report + "ERROR\r\n";
    }
    const CMachineModel::State state = m_machine.GetState();
    // Any state but kReady answers BUSY.
    return state == CMachineModel::State::kReady ? "READY\r\n" : "BUSY\r\n";
}

std::string CKavorMachine::Unsolicited() {
    std::lock_guard lock(m_mutex);
    const std::string error = m_machine.ErrorText();
    if (error.empty()) {
        // Resetting the flag once the error is gone lets the next error be reported again.
        m_errorReported = false;
        return std::string();
    }
    if (m_errorReported)
        return std::string();
    m_errorReported = true;
    return "ERROR 17: " + error + "\r\n";
}

std::string CKavorMachine::Constants() const {
    // The constants downloaded to the controller are what it lists; without any, its own.
    std::vector<uint8_t> bytes;
    // No folder, a missing file or a failed read all fall back to the configured serial number and
    // type.
    if (!m_folder.empty() && fw::ReadFileBytes(fw::Paths::Join(m_folder, kConstantsFile), bytes)) {
        std::string lines;
        // Each line of the downloaded file is re-ended with CR LF, whatever line ends it had.
        for (const std::string& line : TextLines::Lines(std::string(bytes.begin(), bytes.end())))
            lines += line + "\r\n";
        return lines + "%\r\n";
    }
    const MachineConfig& c = m_machine.Config();
    return Reply({"CONSTANTS 1", "Serial Number: " + c.serial, "Model: " + c.type});
}

std::string CKavorMachine::Answer(const std::string& command) {
    std::lock_guard lock(m_mutex);
    // Any one-character command is handled as a control byte here, a one-letter text line
    // included.
    if (command.size() == 1) {
        switch (command[0]) {
        case 0x02:
            return Status();
        case 0x03:
            m_machine.ClearError();
            return std::string();
        case 0x19:
            m_machine.EStop();
            return std::string();
        default:
            return std::string(); // the communication modes
        }
    }
    return Text(command);
}

std::string CKavorMachine::Text(const std::string& command) {
    const MachineConfig& c = m_machine.Config();
    // Hardware limits are the configured ones widened by the margin; e.g. plus 850 with margin 10
    // gives 860.0 in P_HWLIM.
    const auto limits = [&](const char* keyword, bool plus, double margin) {
        std::array<double, 4> v;
        for (size_t i = 0; i < 4; ++i)
            v[i] = plus ? c.axes[i].plus + margin : c.axes[i].minus - margin;
        return Reply({std::string(keyword) + " " + Values(v)});
    };
    const auto maxima = [&](const char* keyword, bool speeds) {
        std::array<double, 4> v;
        for (size_t i = 0; i < 4; ++i)
            v[i] = speeds ? c.axes[i].maxSpeed : c.axes[i].maxAccel;
        // Two further fields always read 0.0 after the four axes.
        return Reply({std::string(keyword) + " " + Values(v) + ",0.0,0.0"});
    };
    std::string why;
    if (command == "CMMTYP")
        return Reply({"CMMTYP V2," + c.type + ",SN" + c.serial});
    if (command == "VERSION")
        return Reply({"600-2851-03       KMC850 V3.12A DATE: 14.05.01"});
    if (command == "SHOW CONSTS, 1")
        return Constants();
    // Acknowledged with no change to any state.
    if (command == "ENABLE RELAYS" || command == "DISABLE RELAYS" || command == "SCLTMP")
        return Reply({});
    if (command == "SHOW P_SWLIM")
        return limits("P_SWLIM", true, 0.0);
    if (command == "SHOW M_SWLIM")
        return limits("M_SWLIM", false, 0.0);
    if (command == "SHOW P_HWLIM")
        return limits("P_HWLIM", true, 10.0);
    if (command == "SHOW M_HWLIM")
        return limits("M_HWLIM", false, 10.0);
    if (command == "SHOW WKPPAR")
        return Reply({"WKPPAR " + m_wkppar[0] + "," + m_wkppar[1] + "," + m_wkppar[2]});
    if (command.starts_with("WKPPAR ")) {
        const std::vector<std::string> f = Split(command.substr(7));
        // An empty field keeps the old value; e.g. "WKPPAR ,0.00002" changes only the second, and
        // values are kept as the text given.
        for (size_t i = 0; i < f.size() && i < 3; ++i)
            if (!f[i].empty())
                m_wkppar[i] = f[i];
        return Reply({});
    }
    if (command == "SHOW TEMP")
        return Reply({m_tempEnabled ? "ENABLED" : "DISABLED"});
    if (command == "ENABLE TEMP" || command == "DISABLE TEMP") {
        m_tempEnabled = command == "ENABLE TEMP";
        return Reply({});
    }
    if (command == "SHOW VOLCOMP") {
        // A controller without a downloaded map has nothing to compensate with.
        const bool map = m_folder.empty() || fw::Paths::Exists(fw::Paths::Join(m_folder, kMapFile));
        return Reply({fw::Format("VOLCOMP %d", m_volComp && map ? 1 : 0)});
    }
    // Tested before the general SET_PAR, so VOLCOMP can be set outside the emergency stop; only a
    // final '1' turns it on.
    if (command.starts_with("SET_PAR VOLCOMP,")) {
        m_volComp = command.back() == '1';
        return Reply({});
    }
    if (command.starts_with("SET_PAR ")) {
        if (!m_machine.InEStop())
            return Error("parameters are set only in the emergency stop");
        const std::string rest = command.substr(8);
        // Name and value must be split by " ," exactly; e.g. "SET_PAR ABC ,12" stores 12 for ABC,
        // which "SHOW ABC" then lists.
        const size_t comma = rest.find(" ,");
        if (comma == std::string::npos)
            return Error("SET_PAR name ,value");
        m_parameters[rest.substr(0, comma)] = rest.substr(comma + 2);
        return Reply({});
    }
    if (command == "SHOW MOVPAR")
        return Reply({"MOVPAR " + Values(m_machine.Speeds()) + "," + m_moveExtras});
    if (command.starts_with("MOVPAR ")) {
        std::array<double, 4> speeds;
        const std::string arguments = command.substr(7);
        // Empty fields reach SetSpeeds as -1.
        if (!AxisValues(arguments, speeds))
            return Error("MOVPAR: a speed is no number");
        if (!m_machine.SetSpeeds(speeds, why))
            return Error("MOVPAR: " + why);
        const std::vector<std::string> f = Split(arguments);
        // The three extras are replaced only when all seven fields are given, and they are kept as
        // text.
        if (f.size() >= 7)
            m_moveExtras = f[4] + "," + f[5] + "," + f[6];
        return Reply({});
    }
    if (command == "SHOW VMAX")
        return maxima("VMAX", true);
    if (command == "SHOW ACCEL")
        return Reply({"ACCEL " + Values(m_machine.Accels())});
    if (command.starts_with("ACCEL ")) {
        std::array<double, 4> accels;
        if (!AxisValues(command.substr(6), accels))
            return Error("ACCEL: an acceleration is no number");
        if (!m_machine.SetAccels(accels, why))
            return Error("ACCEL: " + why);
        return Reply({});
    }
    if (command == "SHOW MAX_ACCL")
        return maxima("MAX_ACCL", false);
    if (command == "ESTATUS")
        return Reply({m_machine.InEStop() ? "ESTOP" : "ONLINE"});
    if (command == "CMHWST")
        return Reply({fw::Format("CMHWST %d,0,0", m_machine.IsHomed() ? 1 : 0)});
    if (command == "AUTZER")
        return m_machine.StartHoming(why) ? Reply({}) : Error("AUTZER: " + why);
    if (command.starts_with("MOVABS ") || command.starts_with("MOVDLT ")) {
        std::array<double, 4> target;
        // X, Y and Z must be given; the fourth value may be left out.
        if (!AxisValues(command.substr(7), target) ||
            std::any_of(target.begin(), target.begin() + 3, [](double v) { return v == -1.0; }))
            return Error("MOVE: a coordinate is no number");
        if (command.starts_with("MOVDLT ")) {
            const CMachineModel::Position at = m_machine.GetPosition();
            // MOVDLT adds to the current position; e.g. "MOVDLT 1,2,3" from (10,20,30,5) goes to
            // (11,22,33,5).
            for (size_t i = 0; i < 4; ++i)
                target[i] = at[i] + (target[i] == -1.0 ? 0.0 : target[i]);
        } else if (target[3] == -1.0) {
            // MOVABS without a fourth value keeps the current fourth axis.
            target[3] = m_machine.GetPosition()[3];
        }
        return m_machine.MoveTo(target, why) ? Reply({}) : Error("MOVE: " + why);
    }
    if (command == "GETPOS") {
        const CMachineModel::Position p = m_machine.GetPosition();
        return Reply({fw::Format("POS %.4f,%.4f,%.4f,%.4f", p[0], p[1], p[2], p[3])});
    }
    if (command.starts_with("PRBPIN ")) {
        m_probePin = command.substr(7);
        return Reply({});
    }
    if (command == "SHOW PRBPIN")
        return Reply({"PRBPIN " + m_probePin});
    if (command == "SHOW X_SENS")
        return Reply({"X_SENS 1,2,3"});
    if (command == "SHOW Y_SENS")
        return Reply({"Y_SENS 4,5,6"});
    if (command == "SHOW Z_SENS")
        return Reply({"Z_SENS 7,8,9"});
    if (command == "SHOW PRT_SENS")
        return Reply({"PRT_SENS 10"});
    if (command == "SHOW CORRDATA, TEMP")
        return Reply({"CORRDATA SCALE"});
    if (command == "SHOW ALL_SENS") {
        std::string bytes;
        // Lists channels 1 to 10 only, each in rounded thousandths; e.g. 20.345 gives " 1 20345".
        for (int channel = 1; channel <= 10; ++channel)
            bytes +=
                fw::Format("%2d %d\r\n", channel, int(std::lround(m_machine.Temperature(channel) * 1000.0)));
        return bytes + "%\r\n";
    }
    if (command.starts_with("READTP ")) {
        bool whole = false;
        const int channel = fw::ToInt(command.substr(7), &whole);
        // Only whole numbers from 1 to 32 are channels; "READTP 0" or "READTP x" is refused.
        if (!whole || channel < 1 || channel > 32)
            return Error("READTP: no such channel");
        return Reply({fw::Format("READTP %.2f", m_machine.Temperature(channel))});
    }
    // Other SHOW commands list a parameter stored by SET_PAR; a name never set falls through to
    // the unknown-command error.
    if (command.starts_with("SHOW ")) {
        const std::string name = command.substr(5);
        if (auto p = m_parameters.find(name); p != m_parameters.end())
            return Reply({name + " " + p->second});
    }
    return Error("Unknown command: " + command);
}

} // namespace cmm_standin
