#include "framework/core/DispatchDriver.h"

#include "framework/core/ComponentRegistry.h"

namespace fw {

DispatchDriver::DispatchDriver(DispatchPtr object) : m_object(std::move(object)) {}

ComResult DispatchDriver::CreateDispatch(const std::string& progId) {
    ReleaseDispatch();
    std::string error;
    ComResult r = CreateObject(progId, m_object, &error);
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

ComResult DispatchDriver::Finish(ComResult r) {
    m_lastResult = r;
    if (r == ComResult::Ok)
        m_lastError = DispatchError();
    return r;
}

ComResult DispatchDriver::Invoke(DispId id, InvokeKind kind, std::vector<Variant> args, Variant* result) {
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

} // namespace fw
