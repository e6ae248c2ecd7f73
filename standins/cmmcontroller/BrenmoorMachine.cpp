/*
 * Turns each command line into the reply of a controller driving a CMachineModel. Replies start
 * with the command's first two characters exchanged, and an unrecognised or failing command gets
 * that head plus "?". The object keeps its own speed, probe pin text, serial override and
 * volumetric compensation flag between calls, and Reply runs under m_mutex. Motion, homing,
 * speeds, errors and temperatures go to the model, while limits and scales are derived from its
 * configuration.
 */
#include "standins/cmmcontroller/BrenmoorMachine.h"

#include "framework/core/Format.h"

#include <algorithm>
#include <cmath>

namespace cmm_standin {

namespace {

// Travel registers count in 1/1024 mm.
constexpr double kCountsPerMm = 1024.0;

// A signed 32-bit count as its low and high 16-bit words.
std::string Words(int32_t count) {
    const uint32_t bits = uint32_t(count);
    // For example, 1200 mm is 1228800 counts, which is 0x0012C000. The low word 0xC000 read as
    // int16 is −16384 and the high word is 18, giving "-16384,18".
    return fw::Format("%d,%d", int(int16_t(bits & 0xFFFF)), int(int16_t(bits >> 16)));
}

} // namespace

CBrenmoorMachine::CBrenmoorMachine(CMachineModel& machine) : m_machine(machine) {
    // The starting speed is the model's first speed, truncated to an int.
    m_speed = int(machine.Speeds()[0]);
}

std::string CBrenmoorMachine::Exchanged(const std::string& command) const {
    // For example, "BHSD 250" gives "HB"; a command of fewer than two characters gives an empty
    // head.
    return command.size() >= 2 ? std::string{command[1], command[0]} : std::string();
}

std::string CBrenmoorMachine::StatusText() {
    std::string status = "D%" + std::string(31, '@');
    if (m_machine.IsHomed())
        status[12] |= 2;
    if (m_machine.InEStop())
        status[27] |= 2;
    const CMachineModel::State state = m_machine.GetState();
    if (state == CMachineModel::State::kMoving || state == CMachineModel::State::kHoming)
        status[27] |= 4;
    return status;
}

CBrenmoorMachine::Answer CBrenmoorMachine::Reply(const std::string& command) {
    std::lock_guard lock(m_mutex);
    const MachineConfig& c = m_machine.Config();
    const std::string head = Exchanged(command);
    const auto refuse = [&] { return Answer{head + "?"}; };
    std::string why;
    if (command.size() < 2)
        return {};
    // The wake-up and reset of a session are not answered.
    if (command.starts_with("%@C"))
        return {};
    if (command == "%D")
        return {StatusText()};
    // A servo error: the controller refuses everything until it is reset ("BHES").
    if (!m_machine.ErrorText().empty() && command[0] != '%') {
        if (command != "BHES")
            return refuse();
        m_machine.ClearError();
        return {head};
    }
    if (command == "%HC")
        return {"H%" + std::string(31, '@')};
    if (command.starts_with("%D85="))
        return {StatusText()};
    if (command == "BHAU")
        return {"HB 1"};
    if (command == "BHRV -1")
        return {"HB 42"};
    if (command == "BHRV 0")
        return {"HB 5.3"};
    if (command == "BHIM") {
        const CMachineModel::Position p = m_machine.GetPosition();
        return {fw::Format("HB X%.4f Y%.4f Z%.4f", p[0], p[1], p[2])};
    }
    if (command == "BHSD")
        return {fw::Format("HB %d", m_speed)};
    if (command.starts_with("BHSD ")) {
        bool whole = false;
        const int speed = fw::ToInt(command.substr(5), &whole);
        // One speed for the path: an axis slower than it runs at its own maximum.
        if (!whole || speed <= 0)
            return refuse();
        // For example, a requested 250 with an X maximum of 200 sets X to 200. The fourth entry is
        // passed as −1.
        std::array<double, 4> speeds = {-1.0, -1.0, -1.0, -1.0};
        for (size_t i = 0; i < 3; ++i)
            speeds[i] = std::min(double(speed), c.axes[i].maxSpeed);
        if (!m_machine.SetSpeeds(speeds, why))
            return refuse();
        // The requested speed is stored even when axes were capped, so a later "BHSD" reports the
        // request.
        m_speed = speed;
        return {head};
    }
    if (command.starts_with("BHAM ")) {
        double x = 0, y = 0, z = 0;
        // Expects a form such as "BHAM X10,Y20,Z-5". The fourth axis keeps its current position.
        if (std::sscanf(command.c_str() + 5, "X%lf,Y%lf,Z%lf", &x, &y, &z) != 3)
            return refuse();
        const CMachineModel::Position at = m_machine.GetPosition();
        return m_machine.MoveTo({x, y, z, at[3]}, why) ? Answer{head} : refuse();
    }
    if (command == "BHZZ")
        return m_machine.StartHoming(why) ? Answer{head, true} : refuse();
    if (command == "BHD0")
        return {"HB " + m_probePin};
    if (command.starts_with("BHD0 ")) {
        m_probePin = command.substr(5);
        return {head};
    }
    if (command == "BHTU")
        return {"HB 3"};
    if (command == "BHTV")
        return {"HB 4"};
    if (command.starts_with("BHQT ")) {
        bool whole = false;
        const int channel = fw::ToInt(command.substr(5), &whole);
        // Only channels 1 to 32 are accepted. A reading of 21.5, for example, is answered
        // "HBH21.50".
        if (!whole || channel < 1 || channel > 32)
            return refuse();
        return {fw::Format("HBH%.2f", m_machine.Temperature(channel))};
    }
    if (command == ">HRA1" || command == ">HRA3") {
        // W first, then X, Y, Z.
        const bool speeds = command == ">HRA3";
        // Index 3 is the W axis, which is reported first.
        const auto value = [&](size_t i) { return speeds ? c.axes[i].maxSpeed : c.axes[i].maxAccel; };
        return {fw::Format("H>%g,%g,%g,%g", value(3), value(0), value(1), value(2))};
    }
    if (command == ">HRA11")
        return {"H>0,0,0,0"};
    if (command == ">HRB2")
        return {"H>1,1,1"};
    if (command == ">HRB5")
        return {
            // 1/1024 is exactly 0.0009765625, so ten decimals print it without loss.
            fw::Format("H>0,%.10f,%.10f,%.10f", 1.0 / kCountsPerMm, 1.0 / kCountsPerMm, 1.0 / kCountsPerMm)};
    if (command == ">HRB6")
        return {"H>" + c.type};
    if (command == ">HRE12")
        return {"H>1," + (m_serial.empty() ? "M-" + c.serial : m_serial)};
    // The size test means an empty serial is not stored and ends as a refusal.
    if (command.starts_with(">HSE12,") && command.size() > 7) {
        m_serial = command.substr(7);
        return {"H>"};
    }
    if (command == ">HRE16")
        return {"H>0,0"};
    if (command == ">HRE19" || command == ">HRE6") {
        // The driver's limits: X and Y plus = (travel + offset), minus = offset; Z plus = offset,
        // Z minus = travel + offset, each count times the scale factor.
        const bool travel = command == ">HRE19";
        int32_t counts[3];
        for (size_t i = 0; i < 3; ++i) {
            const MachineConfig::Axis& a = c.axes[i];
            const double offset = i < 2 ? a.minus : a.plus;
            const double span = i < 2 ? a.plus - a.minus : a.minus - a.plus;
            // For example, an X axis with plus 900 and minus 0 has a span of 900 mm, which is
            // 921600 counts, sent as "4096,14".
            counts[i] = int32_t(std::lround((travel ? span : offset) * kCountsPerMm));
        }
        return {"H>" + Words(counts[0]) + "," + Words(counts[1]) + "," + Words(counts[2])};
    }
    if (command == "@H")
        return {m_volComp ? "H@1" : "H@0"};
    if (command == "@HE" || command == "@HN" || command == "@HD") {
        // "@HE" and "@HN" both switch compensation on and "@HD" switches it off; "@H" reports the
        // state as 1 or 0.
        m_volComp = command != "@HD";
        return {head};
    }
    // These commands are acknowledged with the head alone and change nothing here.
    if (command == "#H" || command.starts_with("BHIL") || command == "BHME" || command == "BHTF" ||
        command == "aHMD" || command == "aHME" || command == "BHES" || command == "BHMA" ||
        command == "BHOS" || command.starts_with("BHIT"))
        return {head};
    return refuse();
}

} // namespace cmm_standin
