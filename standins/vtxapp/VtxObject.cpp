#include "standins/vtxapp/VtxObject.h"

#include "framework/core/DispatchDriver.h"

VtxObject::VtxObject(std::string name, std::shared_ptr<VtxMachine> machine)
    : DispatchTable("VTXAPP." + name), m_name(std::move(name)), m_machine(std::move(machine)) {}

void VtxObject::Member(int id, fw::InvokeKind kind, Handler handler, std::optional<fw::Variant> failResult) {
    const std::string name = m_name + "." + std::to_string(id);
    AddMember(
        name, kind,
        [this, id, handler, failResult](fw::DispatchCall& call) {
            // The failure list is checked at every call, so an edit of it also changes objects
            // already made.
            if (m_machine->Fails(m_name, id)) {
                if (!failResult)
                    return call.Raise("Simulated failure of VTXAPP." + m_name + " member " +
                                      std::to_string(id));
                call.Return(*failResult);
                return fw::ComResult::Ok;
            }
            return handler(call);
        },
        id == 0 ? kDefaultMember : id);
}

fw::ComResult VtxObject::DoInvoke(fw::DispId id, fw::InvokeKind kind, std::vector<fw::Variant>& args,
                                  fw::Variant& result, fw::DispatchError& error) {
    // Calls by id 0 reach the member that Member stored under the reserved id.
    return DispatchTable::DoInvoke(id == 0 ? kDefaultMember : id, kind, args, result, error);
}

void VtxObject::Value(int id, fw::Variant value) {
    Member(id, fw::InvokeKind::PropertyGet, [value](fw::DispatchCall& call) {
        call.Return(value);
        return fw::ComResult::Ok;
    });
}

bool ReadVtxPoint(const fw::DispatchPtr& point, double& x, double& y, double& z) {
    if (!point)
        return false;
    fw::DispatchDriver p(point);
    fw::Variant vx, vy, vz;
    // X, Y and Z are properties 1, 2 and 3; a failed get, or a value that is not a number, gives
    // false.
    if (p.Invoke(1, fw::InvokeKind::PropertyGet, {}, &vx) != fw::ComResult::Ok ||
        p.Invoke(2, fw::InvokeKind::PropertyGet, {}, &vy) != fw::ComResult::Ok ||
        p.Invoke(3, fw::InvokeKind::PropertyGet, {}, &vz) != fw::ComResult::Ok)
        return false;
    return vx.ToDouble(x) && vy.ToDouble(y) && vz.ToDouble(z);
}
