/*
 * Wraps the bridge's dispatch object m_object. Each status method packs its arguments into
 * Variants and calls Method with the member's dispatch id. Volume compensation, the serial number
 * and the last error instead go through property gets and puts, which return only whether they
 * worked. Method returns the bridge's own int32 status, or kCallFailed with a text for CallError.
 * Output values come back through by-reference Variants bound to the caller's variables.
 */
#include "cmm/ventrix/VentrixDriver.h"

#include "cmm/ventrix/BridgeInterface.h"
#include "framework/core/Format.h"

using fw::Variant;
using namespace bridge;

namespace {

const char kBridge[] = "The Ventrix bridge";

// What each member of the bridge is called for, as the operator reads it in a failure.
const char* ActionOf(fw::DispId id) {
    // Unlisted ids, such as the property ids, fall back to a generic phrase.
    switch (id) {
    case DISPID_CONNECT:
        return "connecting the CMM";
    case DISPID_DISCONNECT:
        return "disconnecting the CMM";
    case DISPID_RECONNECT:
        return "connecting the CMM again";
    case DISPID_GETPOSITION:
        return "reading the CMM position";
    case DISPID_MOVETO:
        return "moving the CMM";
    case DISPID_SETUPPROBEPIN:
        return "setting the probe pin";
    case DISPID_GETPROBEPIN:
        return "reading the probe pin";
    case DISPID_GETLIMITS:
        return "reading the software limits";
    case DISPID_SETLIMITS:
        return "setting the software limits";
    case DISPID_SETUPPERMAXVEL:
        return "setting the speeds";
    case DISPID_GETMAXVEL:
        return "reading the maximum speed";
    case DISPID_SETUPPERMAXACCEL:
        return "setting the accelerations";
    case DISPID_GETMAXACCEL:
        return "reading the maximum accelerations";
    case DISPID_GETTEMPCOMP:
        return "reading the temperature compensation";
    case DISPID_GETACCEL:
        return "reading the accelerations";
    default:
        return "a CMM command";
    }
}

} // namespace

bool CVentrixDriver::CreateDispatch() {
    // Clearing first means no text from an earlier call outlives a successful create.
    m_callError.clear();
    // Success needs both an Ok result and an attached object. On failure the object is released,
    // so IsAttached reports false afterwards.
    if (m_object.CreateDispatch(kProgId) == fw::ComResult::Ok && m_object.IsAttached())
        return true;
    m_callError = m_object.FailureText(kBridge, "connecting the CMM");
    m_object.ReleaseDispatch();
    return false;
}

int32_t CVentrixDriver::Method(fw::DispId id, std::vector<Variant> args) {
    // Cleared on every call, so CallError always describes the most recent Method call.
    m_callError.clear();
    Variant result;
    // kCallFailed is returned when the invoke fails or the result does not convert to a number.
    // Otherwise status is whatever the bridge returned.
    int32_t status = kCallFailed;
    if (m_object.Invoke(id, fw::InvokeKind::Method, std::move(args), &result) != fw::ComResult::Ok)
        m_callError = m_object.FailureText(kBridge, ActionOf(id));
    else if (!result.ToLong(status))
        m_callError = fw::Format("%s gave no result for %s.\nCheck that Ventrix is running, then connect the "
                                 "CMM again in the Equipment Manager.",
                                 kBridge, ActionOf(id));
    return status;
}

int32_t CVentrixDriver::Connect() {
    return Method(DISPID_CONNECT, {});
}

int32_t CVentrixDriver::Disconnect() {
    return Method(DISPID_DISCONNECT, {});
}

int32_t CVentrixDriver::ReConnect() {
    return Method(DISPID_RECONNECT, {});
}

int32_t CVentrixDriver::GetPosition(double& x, double& y, double& z) {
    // Ref Variants let the bridge write X, Y and Z straight into the caller's doubles.
    return Method(DISPID_GETPOSITION, {Variant::Ref(x), Variant::Ref(y), Variant::Ref(z)});
}

int32_t CVentrixDriver::MoveTo(double x, double y, double z) {
    return Method(DISPID_MOVETO, {Variant(x), Variant(y), Variant(z)});
}

int32_t CVentrixDriver::SetupProbePin(double x, double y, double z) {
    return Method(DISPID_SETUPPROBEPIN, {Variant(x), Variant(y), Variant(z)});
}

int32_t CVentrixDriver::GetProbePin(double& x, double& y, double& z) {
    return Method(DISPID_GETPROBEPIN, {Variant::Ref(x), Variant::Ref(y), Variant::Ref(z)});
}

int32_t CVentrixDriver::GetLimits(std::array<double, 6>& limits) {
    std::vector<Variant> args;
    // Each of the six array elements is bound by reference, so the bridge fills limits in place
    // and in array order.
    for (double& v : limits)
        args.push_back(Variant::Ref(v));
    return Method(DISPID_GETLIMITS, std::move(args));
}

int32_t CVentrixDriver::SetLimits(const std::array<double, 6>& limits) {
    // Each double becomes a by-value Variant, in array order.
    return Method(DISPID_SETLIMITS, std::vector<Variant>(limits.begin(), limits.end()));
}

int32_t CVentrixDriver::SetupPerMaxVel(double percent) {
    return Method(DISPID_SETUPPERMAXVEL, {Variant(percent)});
}

int32_t CVentrixDriver::GetMaxVel(double& speed) {
    return Method(DISPID_GETMAXVEL, {Variant::Ref(speed)});
}

int32_t CVentrixDriver::SetupPerMaxAccel(double x, double y, double z) {
    return Method(DISPID_SETUPPERMAXACCEL, {Variant(x), Variant(y), Variant(z)});
}

int32_t CVentrixDriver::GetMaxAccel(double& x, double& y, double& z) {
    return Method(DISPID_GETMAXACCEL, {Variant::Ref(x), Variant::Ref(y), Variant::Ref(z)});
}

int32_t CVentrixDriver::GetTempComp(int32_t& kind) {
    // The compensation kind comes back as an int32 through a reference Variant.
    return Method(DISPID_GETTEMPCOMP, {Variant::Ref(kind)});
}

int32_t CVentrixDriver::GetAccel(double& x, double& y, double& z) {
    return Method(DISPID_GETACCEL, {Variant::Ref(x), Variant::Ref(y), Variant::Ref(z)});
}

bool CVentrixDriver::GetVolcomp(bool& on) {
    Variant v;
    // Returns false when the get fails or the value does not convert to a bool. Property calls
    // leave the CallError text unchanged.
    return m_object.Invoke(DISPID_VOLCOMP, fw::InvokeKind::PropertyGet, {}, &v) == fw::ComResult::Ok &&
           v.ToBool(on);
}

bool CVentrixDriver::PutVolcomp(bool on) {
    return m_object.Invoke(DISPID_VOLCOMP, fw::InvokeKind::PropertyPut, {Variant::Bool(on)}) ==
           fw::ComResult::Ok;
}

bool CVentrixDriver::GetCmmSerialNo(std::string& serial) {
    Variant v;
    return m_object.Invoke(DISPID_CMMSERIALNO, fw::InvokeKind::PropertyGet, {}, &v) == fw::ComResult::Ok &&
           v.ToText(serial);
}

bool CVentrixDriver::PutCmmSerialNo(const std::string& serial) {
    return m_object.Invoke(DISPID_CMMSERIALNO, fw::InvokeKind::PropertyPut, {Variant(serial)}) ==
           fw::ComResult::Ok;
}

std::string CVentrixDriver::GetLastError() {
    Variant v;
    std::string text;
    // The text stays empty when the property cannot be read.
    if (m_object.Invoke(DISPID_LASTERROR, fw::InvokeKind::PropertyGet, {}, &v) == fw::ComResult::Ok)
        v.ToText(text);
    return text;
}
