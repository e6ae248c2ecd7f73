// The commands of a part program with the feature data of the read point and the move data of
// the move: executing the move puts the machine at its target at once.

#include "standins/vtxapp/VtxObject.h"

using fw::ComResult;
using fw::DispatchCall;
using fw::InvokeKind;
using fw::Variant;

namespace {

fw::DispatchPtr MakeFeatureData(std::shared_ptr<VtxMachine> machine) {
    auto o = std::make_shared<VtxObject>("FeatureData", machine);
    VtxObject* self = o.get();
    // A simulated failure of this member answers false rather than raising.
    o->Member(
        67, InvokeKind::Method,
        [self](DispatchCall& c) {
            // Five arguments are expected. Only the pair 12, 3 fills arguments 2 to 4 with the
            // machine's current "position" and returns true; any other pair leaves them as they
            // are and returns false.
            int32_t a = 0, b = 0;
            if (!c.Expect(5) || !c.Get(0, a) || !c.Get(1, b))
                return c.Status();
            const bool ok = a == 12 && b == 3;
            if (ok) {
                const auto p = self->Machine().GetPoint("position");
                for (size_t i = 0; i < 3; ++i)
                    if (!c.SetOut(2 + i, Variant(p[i])))
                        return c.Status();
            }
            c.Return(Variant::Bool(ok));
            return ComResult::Ok;
        },
        Variant::Bool(false));
    return o;
}

// Move data writes into the target owned by its command, so a point put here is what that
// command's execute later applies.
fw::DispatchPtr MakeMoveData(std::shared_ptr<VtxMachine> machine,
                             std::shared_ptr<std::array<double, 3>> target) {
    auto o = std::make_shared<VtxObject>("MoveData", machine);
    VtxObject* self = o.get();
    o->Member(3, InvokeKind::PropertyPutRef, [self, target](DispatchCall& c) {
        fw::DispatchPtr point;
        if (!c.Expect(1) || !c.Get(0, point))
            return c.Status();
        double x = 0, y = 0, z = 0;
        // A missing or unreadable point raises and leaves the target as it was.
        if (!ReadVtxPoint(point, x, y, z))
            return c.Raise("Object required");
        *target = {x, y, z};
        self->Machine().Log("put MoveData.3 " + VtxMachine::Number(x) + " " + VtxMachine::Number(y) + " " +
                            VtxMachine::Number(z));
        return ComResult::Ok;
    });
    return o;
}

} // namespace

fw::DispatchPtr MakeVtxCommand(std::shared_ptr<VtxMachine> machine, const std::string& type) {
    auto o = std::make_shared<VtxObject>("Command", machine);
    VtxObject* self = o.get();
    // One target per command, shared by the execute handler and every move data object the command
    // hands out. It starts at 0 0 0, so a Move executed with no target set puts the machine at the
    // origin.
    auto target = std::make_shared<std::array<double, 3>>();
    // Properties 15 and 20 flag the two command types the simulation acts on; 78 gives the type
    // text.
    o->Value(15, Variant::Bool(type == "Read Point"));
    o->Value(20, Variant::Bool(type == "Move"));
    o->Value(78, Variant(type));
    o->Member(31, InvokeKind::Method, [self, type, target](DispatchCall& c) {
        self->Machine().Log("execute " + type);
        // Only a Move changes state; every other type is just logged.
        if (type == "Move")
            self->Machine().SetPoint("position", *target);
        c.Return(Variant());
        return ComResult::Ok;
    });
    // Three arguments are expected, but only the first two are used: the code and the text are
    // logged and the call reports true, or false when the member is on the failure list.
    o->Member(
        80, InvokeKind::Method,
        [self](DispatchCall& c) {
            std::string text;
            int32_t code = 0;
            if (!c.Expect(3) || !c.Get(0, text) || !c.Get(1, code))
                return c.Status();
            self->Machine().Log("field " + std::to_string(code) + " " + text);
            c.Return(Variant::Bool(true));
            return ComResult::Ok;
        },
        Variant::Bool(false));
    o->Member(9, InvokeKind::PropertyGet, [self](DispatchCall& c) {
        c.Return(Variant(MakeFeatureData(self->MachinePtr())));
        return ComResult::Ok;
    });
    o->Member(11, InvokeKind::PropertyGet, [self, target](DispatchCall& c) {
        c.Return(Variant(MakeMoveData(self->MachinePtr(), target)));
        return ComResult::Ok;
    });
    return o;
}
