#pragma once

#include "framework/core/DispatchCall.h"
#include "framework/core/DispatchObject.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

// A component object whose members are listed in a table: each member has a name, a fixed dispatch
// id and one handler per kind of call (method, property get, put, put by reference). Names are
// looked up without regard to case.
class DispatchTable : public DispatchObject {
public:
    using Handler = std::function<ComResult(DispatchCall&)>;

    // The name that errors raised by this object give as their source (its ProgID).
    const std::string& Source() const { return m_source; }

protected:
    explicit DispatchTable(std::string source, Threading threading = Threading::Apartment);

    // Adds a handler for one kind of call of a member. A member added again under the same name
    // keeps its id; id 0 picks the next free one.
    DispId AddMember(const std::string& name, InvokeKind kind, Handler handler, DispId id = 0);

    ComResult DoGetIDsOfNames(const std::string& name, DispId& id) override;
    ComResult DoInvoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant& result,
                       DispatchError& error) override;

private:
    struct Member {
        DispId id;
        std::string name;
        Handler handlers[4];
    };
    Member* FindByName(const std::string& name);

    std::string m_source;
    std::vector<Member> m_members;
    DispId m_nextId = 1;
};

} // namespace fw
