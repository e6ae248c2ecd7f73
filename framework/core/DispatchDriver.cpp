/*
 * The caller's side of a dispatch object. Member names are resolved once through GetIDsOfNames and
 * cached for the current object, and every call goes through Finish, which records its result. The
 * two text methods turn the last result and error description into messages. Releasing or
 * replacing the object also empties the name cache, because the cached ids belong to the previous
 * object.
 */
#include "framework/core/DispatchDriver.h"

#include "framework/core/ComponentRegistry.h"

namespace fw {

DispatchDriver::DispatchDriver(DispatchPtr object) : m_object(std::move(object)) {}

ComResult DispatchDriver::CreateDispatch(const std::string& progId) {
    // The earlier object and its cached ids are released first, whatever the outcome of the
    // creation.
    ReleaseDispatch();
    std::string error;
    ComResult r = CreateObject(progId, m_object, &error);
    // The ProgID becomes the source and the creation error the description; Finish empties both
    // when the creation succeeded.
    m_lastError = DispatchError{progId, error};
    return Finish(r);
}

void DispatchDriver::AttachDispatch(DispatchPtr object) {
    ReleaseDispatch();
    m_object = std::move(object);
}

void DispatchDriver::ReleaseDispatch() {
    m_object.reset();
    m_ids.clear();
}

// Every Invoke and CreateDispatch returns through here; only success empties the error, so a
// failure keeps the description the call filled in.
ComResult DispatchDriver::Finish(ComResult r) {
    m_lastResult = r;
    if (r == ComResult::Ok)
        m_lastError = DispatchError();
    return r;
}

ComResult DispatchDriver::Invoke(DispId id, InvokeKind kind, std::vector<Variant> args, Variant* result) {
    // Cleared before the call so that a description left by an earlier call is never read as
    // belonging to this one.
    m_lastError = DispatchError();
    if (!m_object)
        return Finish(ComResult::Fail);
    return Finish(m_object->Invoke(id, kind, args, result, &m_lastError));
}

ComResult DispatchDriver::Invoke(const std::string& member, InvokeKind kind, std::vector<Variant> args,
                                 Variant* result) {
    m_lastError = DispatchError();
    if (!m_object)
        return Finish(ComResult::Fail);
    auto it = m_ids.find(member);
    if (it == m_ids.end()) {
        DispId id = 0;
        ComResult r = m_object->GetIDsOfNames(member, id);
        if (r != ComResult::Ok)
            return Finish(r);
        // Only ids that were found are cached, so a failed lookup is tried again on the next call.
        it = m_ids.emplace(member, id).first;
    }
    return Invoke(it->second, kind, std::move(args), result);
}

std::string DispatchDriver::LastErrorText() const {
    if (m_lastResult == ComResult::Ok)
        return {};
    if (!m_lastError.description.empty())
        return m_lastError.description;
    return ComResultText(m_lastResult);
}

std::string DispatchDriver::FailureText(const std::string& component, const std::string& action) const {
    if (m_lastResult == ComResult::Ok)
        return {};
    // What the component itself raised or reported is its own text; the layer's results are not.
    const bool own = m_lastResult == ComResult::Exception || m_lastResult == ComResult::Fail;
    if (own && m_object && !m_lastError.description.empty())
        return m_lastError.description;
    const std::string failed = component + " could not be called for " + action;
    // Without an object, every result is treated as Fail and ends in the default branch's
    // not-connected text.
    switch (m_object ? m_lastResult : ComResult::Fail) {
    case ComResult::WrongThread:
    case ComResult::NotInitialized:
        return failed +
               ": the program called it from a part that did not connect it.\n"
               "Disconnect the device in the Equipment Manager, connect it again and repeat the step.";
    case ComResult::MemberNotFound:
    case ComResult::BadParamCount:
    case ComResult::TypeMismatch:
        return failed + ": the installed component does not fit this program.\n"
                        "Install the component that came with this program, then connect the device again.";
    case ComResult::ClassNotRegistered:
    case ComResult::InvalidClassString:
        return failed + ": the component is not installed.\n"
                        "Install the component that came with this program, then connect the device again.";
    default:
        if (!m_object)
            return failed +
                   ": the device is not connected.\nConnect it in the Equipment Manager and try again.";
        return failed + ".\nCheck that the device and its software are running, then connect it again in "
                        "the Equipment Manager.";
    }
}

} // namespace fw
