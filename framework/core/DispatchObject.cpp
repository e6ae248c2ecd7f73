#include "framework/core/DispatchObject.h"

#include <atomic>

namespace fw {

namespace {
// Counts the objects made by the copy of this code in one program or server library, which is
// exactly what a server's can-unload answer needs.
std::atomic<long> g_liveObjects{0};
} // namespace

DispatchObject::DispatchObject(Threading threading)
    : m_threading(threading), m_owner(std::this_thread::get_id()) {
    ++g_liveObjects;
}

DispatchObject::~DispatchObject() {
    --g_liveObjects;
}

long DispatchObject::LiveObjects() {
    return g_liveObjects.load();
}

void DispatchObject::SetThreading(Threading threading) {
    m_threading = threading;
    m_owner = std::this_thread::get_id();
}

bool DispatchObject::AnswersOnThisThread() const {
    return m_threading == Threading::Free || m_owner == std::this_thread::get_id();
}

ComResult DispatchObject::GetIDsOfNames(const std::string& name, DispId& id) {
    if (!AnswersOnThisThread())
        return ComResult::WrongThread;
    return DoGetIDsOfNames(name, id);
}

ComResult DispatchObject::Invoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant* result,
                                 DispatchError* error) {
    if (!AnswersOnThisThread())
        return ComResult::WrongThread;
    Variant localResult;
    DispatchError localError;
    Variant& r = result ? *result : localResult;
    DispatchError& e = error ? *error : localError;
    r = Variant();
    e = DispatchError();
    return DoInvoke(id, kind, args, r, e);
}

} // namespace fw
