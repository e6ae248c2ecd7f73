/*
 * Moves a whole compensation map between TnkMapData and a TKVolcomp map object through late-bound
 * calls only. Read takes either a map or an object with a Map property, checks the header numbers
 * and reads Start and Increment through ReadPoint. It then reads every Value of each of the kLines
 * lines. Build creates a CompMap and two Points through the host, puts the header and then the
 * values, and releases the map if a put fails. Read leaves data untouched unless it succeeds.
 */
#include "standins/volcompcommon/TnkMapAccess.h"

#include "framework/core/DispatchDriver.h"
#include "framework/core/Format.h"

#include <cstdint>

namespace TnkMapAccess {

namespace {

bool Failed(fw::DispatchDriver& d, const std::string& what, std::string& error) {
    // Always returns false, so a caller can return it directly; the driver's last error text
    // explains the failed call.
    error = "The TK map could not be read (" + what + "): " + d.LastErrorText();
    return false;
}

bool GetNumber(fw::DispatchDriver& d, const char* name, std::vector<fw::Variant> args, double& out,
               std::string& error) {
    fw::Variant v;
    if (d.Get(name, v, std::move(args)) != fw::ComResult::Ok)
        return Failed(d, name, error);
    // A call that succeeds but gives something that does not convert to a number is its own error.
    if (!v.ToDouble(out)) {
        error = std::string("The TK map gave no number for ") + name + ".";
        return false;
    }
    return true;
}

bool MakePoint(fw::ComponentHost& host, const std::array<double, 4>& xyzr, fw::DispatchPtr& point,
               std::string& error) {
    std::string why;
    // Created through the host, so the point passes through registration and its scripted creation
    // failure.
    if (host.CreateObject("TKVolcomp.Point", point, &why) != fw::ComResult::Ok) {
        error = "No TKVolcomp.Point could be created: " + why;
        return false;
    }
    fw::DispatchDriver p(point);
    if (p.Call("XYZR", {fw::Variant(xyzr[0]), fw::Variant(xyzr[1]), fw::Variant(xyzr[2]),
                        fw::Variant(xyzr[3])}) != fw::ComResult::Ok) {
        error = "The TK point could not be set: " + p.LastErrorText();
        return false;
    }
    return true;
}

} // namespace

bool ReadPoint(const fw::DispatchPtr& point, std::array<double, 4>& xyzr, std::string& error) {
    if (!point) {
        error = "No point was given.";
        return false;
    }
    fw::DispatchDriver p(point);
    const char* names[] = {"X", "Y", "Z", "R"};
    for (int i = 0; i < 4; ++i) {
        fw::Variant v;
        if (p.Get(names[i], v) != fw::ComResult::Ok || !v.ToDouble(xyzr[i])) {
            error = std::string("The point gave no ") + names[i] + ": " + p.LastErrorText();
            return false;
        }
    }
    return true;
}

bool Read(const fw::DispatchPtr& object, TnkMapData& data, std::string& error) {
    if (!object) {
        error = "No TK map was given.";
        return false;
    }
    fw::DispatchDriver d(object);
    fw::DispId id;
    // A Volcomp has a Map member and a CompMap has none, so either may be given; this probe
    // decides whether to step into the held map.
    if (object->GetIDsOfNames("Map", id) == fw::ComResult::Ok) {
        fw::Variant map;
        fw::DispatchPtr inner;
        if (d.Get("Map", map) != fw::ComResult::Ok)
            return Failed(d, "Map", error);
        if (!map.ToObject(inner) || !inner) {
            error = "The TK map object holds no map.";
            return false;
        }
        // From here on, every read goes to the inner map.
        d.AttachDispatch(inner);
    }
    TnkMapData out;
    double number;
    if (!GetNumber(d, "MachineType", {}, number, error))
        return false;
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(number >= double(INT32_MIN) && number <= double(INT32_MAX))) {
        error = fw::Format("The TK map has the machine type %g.", number);
        return false;
    }
    out.machineType = int32_t(number);
    if (!GetNumber(d, "NoIncrements", {}, number, error))
        return false;
    if (!(number >= 0 && number <= kMaxIncrements)) {
        error = fw::Format("The TK map has %.0f increments.", number);
        return false;
    }
    out.increments = int32_t(number);
    // Each name is paired with the output point it fills, so ReadPoint writes straight into out.
    for (auto [name, target] : {std::pair{"Start", &out.start}, std::pair{"Increment", &out.increment}}) {
        fw::Variant v;
        fw::DispatchPtr point;
        if (d.Get(name, v) != fw::ComResult::Ok)
            return Failed(d, name, error);
        if (!v.ToObject(point) || !ReadPoint(point, *target, error))
            return false;
    }
    fw::Variant serial;
    if (d.Get("SerialNo", serial) != fw::ComResult::Ok || !serial.ToText(out.serialNo))
        return Failed(d, "SerialNo", error);
    // Reads kLines lines of increments values each; with 3 increments that is 3 Value gets per
    // line, at positions 0 to 2.
    for (int line = 0; line < TnkMapData::kLines; ++line) {
        out.lines[line].resize(size_t(out.increments));
        for (int j = 0; j < out.increments; ++j)
            if (!GetNumber(d, "Value", {fw::Variant(int16_t(line)), fw::Variant(int32_t(j))},
                           out.lines[line][j], error))
                return false;
    }
    // data is replaced only here, so any failure above leaves it as it was.
    data = std::move(out);
    return true;
}

bool Build(fw::ComponentHost& host, const TnkMapData& data, fw::DispatchPtr& map, std::string& error) {
    std::string why;
    if (host.CreateObject("TKVolcomp.CompMap", map, &why) != fw::ComResult::Ok) {
        error = "No TKVolcomp.CompMap could be created: " + why;
        return false;
    }
    fw::DispatchDriver m(map);
    fw::DispatchPtr start, increment;
    // Both points are made before any put, so a failed creation leaves the new map unfilled.
    if (!MakePoint(host, data.start, start, error) || !MakePoint(host, data.increment, increment, error))
        return false;
    // The chain stops at the first failing put, and NoIncrements is put before any Value.
    bool ok = m.Put("MachineType", {fw::Variant(data.machineType)}) == fw::ComResult::Ok &&
              m.Put("NoIncrements", {fw::Variant(data.increments)}) == fw::ComResult::Ok &&
              m.PutRef("Start", {fw::Variant(start)}) == fw::ComResult::Ok &&
              m.PutRef("Increment", {fw::Variant(increment)}) == fw::ComResult::Ok &&
              m.Put("SerialNo", {fw::Variant(data.serialNo)}) == fw::ComResult::Ok;
    for (int line = 0; ok && line < TnkMapData::kLines; ++line)
        for (int j = 0; ok && j < data.increments && j < int(data.lines[line].size()); ++j)
            ok = m.Put("Value", {fw::Variant(int16_t(line)), fw::Variant(int32_t(j)),
                                 fw::Variant(data.lines[line][j])}) == fw::ComResult::Ok;
    if (!ok) {
        error = "The TK map could not be filled: " + m.LastErrorText();
        // The half-filled map is released, so the caller is not left holding it.
        map.reset();
    }
    return ok;
}

} // namespace TnkMapAccess
