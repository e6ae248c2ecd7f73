/*
 * Table-driven dispatch object: AddMember fills a list of members, GetIDsOfNames finds a member by
 * name regardless of case, and Invoke finds it again by id and runs its handler for the kind of
 * call, wrapped in a DispatchCall.
 */
#include "framework/core/DispatchTable.h"

#include <strings.h>

namespace fw {

DispatchTable::DispatchTable(std::string source, Threading threading)
    : DispatchObject(threading), m_source(std::move(source)) {}

DispatchTable::Member* DispatchTable::FindByName(const std::string& name) {
    for (Member& m : m_members)
        if (strcasecmp(m.name.c_str(), name.c_str()) == 0)
            return &m;
    return nullptr;
}

DispId DispatchTable::AddMember(const std::string& name, InvokeKind kind, Handler handler, DispId id) {
    Member* m = FindByName(name);
    if (!m) {
        if (id == 0)
            id = m_nextId;
        m_members.push_back(Member{id, name, {}});
        m = &m_members.back();
    }
    // Keeps automatic ids above every id used so far: after an explicit id 10, the next automatic
    // id is 11.
    if (m->id >= m_nextId)
        m_nextId = m->id + 1;
    // Indexed in InvokeKind order, from Method at 0 to PropertyPutRef at 3; adding the same kind
    // again replaces its handler.
    m->handlers[int(kind)] = std::move(handler);
    return m->id;
}

ComResult DispatchTable::DoGetIDsOfNames(const std::string& name, DispId& id) {
    const Member* m = FindByName(name);
    if (!m)
        return ComResult::MemberNotFound;
    id = m->id;
    return ComResult::Ok;
}

ComResult DispatchTable::DoInvoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant& result,
                                  DispatchError& error) {
    for (Member& m : m_members) {
        if (m.id != id)
            continue;
        Handler& h = m.handlers[int(kind)];
        // A member that has no handler for this kind of call is reported as not found.
        if (!h)
            return ComResult::MemberNotFound;
        DispatchCall call(args, result, error, m_source);
        ComResult r = h(call);
        // A handler that stopped at a failed argument read returns that read's result.
        if (r == ComResult::Ok && call.Status() != ComResult::Ok)
            return call.Status();
        return r;
    }
    return ComResult::MemberNotFound;
}

} // namespace fw
