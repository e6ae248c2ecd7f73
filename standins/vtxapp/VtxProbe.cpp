// The probe collection, its probes, their tip collections and the tip whose point the bridge reads
// and sets, and the point objects.

#include "standins/vtxapp/VtxObject.h"

using fw::ComResult;
using fw::DispatchCall;
using fw::InvokeKind;
using fw::Variant;

namespace {

// For methods that only record the call, as "call <object name>.<id>", and return nothing.
ComResult Logged(VtxObject& o, int id, DispatchCall& c) {
    o.Machine().Log("call " + o.Name() + "." + std::to_string(id));
    c.Return(Variant());
    return ComResult::Ok;
}

fw::DispatchPtr MakeTip(std::shared_ptr<VtxMachine> machine) {
    auto o = std::make_shared<VtxObject>("Tip", machine);
    VtxObject* self = o.get();
    // Each get builds a new point from the "tip" state, so changing the returned point does not
    // move the tip; only the put below does.
    o->Member(7, InvokeKind::PropertyGet, [self](DispatchCall& c) {
        const auto p = self->Machine().GetPoint("tip");
        c.Return(Variant(MakeVtxPoint(self->MachinePtr(), p[0], p[1], p[2])));
        return ComResult::Ok;
    });
    o->Member(7, InvokeKind::PropertyPutRef, [self](DispatchCall& c) {
        fw::DispatchPtr point;
        if (!c.Expect(1) || !c.Get(0, point))
            return c.Status();
        double x = 0, y = 0, z = 0;
        // Anything that is not a readable point raises "Object required" and leaves "tip"
        // unchanged.
        if (!ReadVtxPoint(point, x, y, z))
            return c.Raise("Object required");
        self->Machine().SetPoint("tip", {x, y, z});
        self->Machine().Log("put Tip.7 " + VtxMachine::Number(x) + " " + VtxMachine::Number(y) + " " +
                            VtxMachine::Number(z));
        return ComResult::Ok;
    });
    return o;
}

fw::DispatchPtr MakeTips(std::shared_ptr<VtxMachine> machine) {
    auto o = std::make_shared<VtxObject>("Tips", machine);
    VtxObject* self = o.get();
    o->Member(5, InvokeKind::Method, [self](DispatchCall& c) {
        int16_t index = 0;
        if (!c.Expect(1) || !c.Get(0, index))
            return c.Status();
        // Only index 1 holds a tip, and only while "tips" is not "0"; any other index gives an
        // empty object rather than an error.
        const bool present = index == 1 && self->Machine().Get("tips", "1") != "0";
        c.Return(Variant(present ? MakeTip(self->MachinePtr()) : fw::DispatchPtr()));
        return ComResult::Ok;
    });
    return o;
}

fw::DispatchPtr MakeProbe(std::shared_ptr<VtxMachine> machine) {
    auto o = std::make_shared<VtxObject>("Probe", machine);
    VtxObject* self = o.get();
    o->Member(6, InvokeKind::PropertyGet, [self](DispatchCall& c) {
        c.Return(Variant(MakeTips(self->MachinePtr())));
        return ComResult::Ok;
    });
    return o;
}

} // namespace

fw::DispatchPtr MakeVtxProbes(std::shared_ptr<VtxMachine> machine) {
    auto o = std::make_shared<VtxObject>("Probes", machine);
    VtxObject* self = o.get();
    // Probes are found by exact, case-sensitive name in the "probes" list, and an unknown name
    // gives an empty object. Every probe found has the same tips, backed by the one "tip" key.
    o->Member(0, InvokeKind::Method, [self](DispatchCall& c) {
        std::string name;
        if (!c.Expect(1) || !c.Get(0, name))
            return c.Status();
        bool present = false;
        for (const std::string& probe : self->Machine().GetList("probes", "ORVANE,SERVICE"))
            present = present || probe == name;
        c.Return(Variant(present ? MakeProbe(self->MachinePtr()) : fw::DispatchPtr()));
        return ComResult::Ok;
    });
    o->Member(9, InvokeKind::PropertyPut, [self](DispatchCall& c) {
        bool v = false;
        if (!c.Expect(1) || !c.Get(0, v))
            return c.Status();
        // The value is only logged.
        self->Machine().Log(std::string("put Probes.9 ") + (v ? "True" : "False"));
        return ComResult::Ok;
    });
    o->Member(7, InvokeKind::Method, [self](DispatchCall& c) { return Logged(*self, 7, c); });
    o->Member(8, InvokeKind::Method, [self](DispatchCall& c) { return Logged(*self, 8, c); });
    return o;
}

fw::DispatchPtr MakeVtxPoint(std::shared_ptr<VtxMachine> machine, double x, double y, double z) {
    auto o = std::make_shared<VtxObject>("PointData", machine);
    // The coordinates live in a block shared by the set method and the three getters, not in
    // machine state, so each point is independent of the others.
    auto xyz = std::make_shared<std::array<double, 3>>(std::array<double, 3>{x, y, z});
    // Method 7 sets all three coordinates at once from three arguments.
    o->Member(7, InvokeKind::Method, [xyz](DispatchCall& c) {
        if (!c.Expect(3) || !c.Get(0, (*xyz)[0]) || !c.Get(1, (*xyz)[1]) || !c.Get(2, (*xyz)[2]))
            return c.Status();
        c.Return(Variant());
        return ComResult::Ok;
    });
    for (int id : {1, 2, 3})
        o->Member(id, InvokeKind::PropertyGet, [xyz, id](DispatchCall& c) {
            // Property 1, 2 or 3 reads X, Y or Z.
            c.Return(Variant((*xyz)[size_t(id - 1)]));
            return ComResult::Ok;
        });
    return o;
}
