// The application object, its part-program collection and the part programs.

#include "framework/core/Format.h"
#include "framework/core/Paths.h"
#include "standins/vtxapp/VtxObject.h"

#include <algorithm>
#include <cctype>

using fw::ComResult;
using fw::DispatchCall;
using fw::InvokeKind;
using fw::Variant;

namespace {

// Used only when the state has no "commands" key; read as a comma list, it gives four command
// types in this order.
const char kDefaultCommands[] = "Read Point,Move,Move Speed,Acceleration";

std::string Upper(std::string s) {
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Shared by boolean property puts that only record the value, as "put <object name>.<id> True" or
// "... False".
ComResult PutLogged(VtxObject& o, int id, DispatchCall& c) {
    bool v = false;
    if (!c.Expect(1) || !c.Get(0, v))
        return c.Status();
    o.Machine().Log("put " + o.Name() + "." + std::to_string(id) + (v ? " True" : " False"));
    return ComResult::Ok;
}

// The collection holds no list of its own: every member reads the "open" key afresh, so an open or
// close through any object, or an edit of the file, shows in the next call.
fw::DispatchPtr MakeCollection(std::shared_ptr<VtxMachine> machine) {
    auto o = std::make_shared<VtxObject>("PartPrograms", machine);
    VtxObject* self = o.get();
    o->Member(1, InvokeKind::PropertyGet, [self](DispatchCall& c) {
        c.Return(Variant(int32_t(self->Machine().GetList("open", "").size())));
        return ComResult::Ok;
    });
    o->Member(0, InvokeKind::Method, [self](DispatchCall& c) {
        int16_t index = 0;
        if (!c.Expect(1) || !c.Get(0, index))
            return c.Status();
        const auto open = self->Machine().GetList("open", "");
        // Items count from 1, so index 1 gives open[0]; 0, negative indexes and indexes past the
        // end raise.
        if (index < 1 || size_t(index) > open.size())
            return c.Raise("Subscript out of range");
        c.Return(Variant(MakeVtxPartProgram(self->MachinePtr(), open[size_t(index) - 1])));
        return ComResult::Ok;
    });
    o->Member(8, InvokeKind::Method, [self](DispatchCall& c) {
        std::string path, machineName;
        if (!c.Expect(2) || !c.Get(0, path) || !c.Get(1, machineName))
            return c.Status();
        self->Machine().Log("open " + path + " " + machineName);
        // A path that does not exist opens nothing. The attempt is still logged, and the result is
        // an empty object rather than an error.
        if (!fw::Paths::Exists(path)) {
            c.Return(Variant(fw::DispatchPtr()));
            return ComResult::Ok;
        }
        auto open = self->Machine().GetList("open", "");
        // The program is known by its upper-case file name, e.g. "C:\jobs\part.prg" gives
        // "PART.PRG"; opening the same file twice lists it twice.
        const std::string name = Upper(BaseName(path));
        open.push_back(name);
        self->Machine().SetList("open", open);
        c.Return(Variant(MakeVtxPartProgram(self->MachinePtr(), name)));
        return ComResult::Ok;
    });
    return o;
}

} // namespace

fw::DispatchPtr MakeVtxApplication(std::shared_ptr<VtxMachine> machine) {
    auto o = std::make_shared<VtxObject>("Application", machine);
    VtxObject* self = o.get();
    o->Member(31, InvokeKind::PropertyGet, [self](DispatchCall& c) {
        c.Return(Variant(self->Machine().Get("version", "4.2")));
        return ComResult::Ok;
    });
    o->Member(1, InvokeKind::PropertyGet, [self](DispatchCall& c) {
        c.Return(Variant(MakeCollection(self->MachinePtr())));
        return ComResult::Ok;
    });
    // The active program is the last name in the open list, or an empty object when none is open.
    o->Member(2, InvokeKind::PropertyGet, [self](DispatchCall& c) {
        const auto open = self->Machine().GetList("open", "");
        c.Return(
            Variant(open.empty() ? fw::DispatchPtr() : MakeVtxPartProgram(self->MachinePtr(), open.back())));
        return ComResult::Ok;
    });
    o->Member(8, InvokeKind::PropertyPut, [self](DispatchCall& c) { return PutLogged(*self, 8, c); });
    for (int id : {29, 30})
        o->Member(id, InvokeKind::PropertyGet, [self, id](DispatchCall& c) {
            // Members 29 and 30 split the "firmware" value at its first blank: "4 2" gives 4 and
            // 2, and a value without a blank gives 0 for member 30.
            const std::string firmware = self->Machine().Get("firmware", "4 2");
            const size_t blank = firmware.find(' ');
            const std::string part = id == 29
                                         ? firmware.substr(0, blank)
                                         : (blank == std::string::npos ? "0" : firmware.substr(blank + 1));
            c.Return(Variant(int32_t(fw::ToInt(part))));
            return ComResult::Ok;
        });
    return o;
}

// The object carries only its name. Closing it edits the shared open list, and every other member
// reads machine state at each call.
fw::DispatchPtr MakeVtxPartProgram(std::shared_ptr<VtxMachine> machine, const std::string& name) {
    auto o = std::make_shared<VtxObject>("PartProgram", machine);
    VtxObject* self = o.get();
    o->Value(6, Variant(name));
    o->Member(20, InvokeKind::Method, [self, name](DispatchCall& c) {
        auto open = self->Machine().GetList("open", "");
        // Only the first entry with this name is removed, so a file opened twice stays listed
        // once.
        if (auto it = std::find(open.begin(), open.end(), name); it != open.end())
            open.erase(it);
        self->Machine().SetList("open", open);
        self->Machine().Log("close " + name);
        c.Return(Variant());
        return ComResult::Ok;
    });
    o->Member(34, InvokeKind::PropertyPut, [self](DispatchCall& c) { return PutLogged(*self, 34, c); });
    o->Member(11, InvokeKind::PropertyGet, [self](DispatchCall& c) {
        std::vector<Variant> commands;
        // A present but empty "commands" value gives no commands, since GetList falls back to the
        // default only when the key is missing.
        for (const std::string& type : self->Machine().GetList("commands", kDefaultCommands))
            commands.emplace_back(MakeVtxCommand(self->MachinePtr(), type));
        c.Return(Variant(commands));
        return ComResult::Ok;
    });
    o->Member(15, InvokeKind::PropertyGet, [self](DispatchCall& c) {
        c.Return(Variant(MakeVtxProbes(self->MachinePtr())));
        return ComResult::Ok;
    });
    o->Member(64, InvokeKind::PropertyGet, [self](DispatchCall& c) {
        c.Return(Variant(self->Machine().Get("probe", "ORVANE")));
        return ComResult::Ok;
    });
    o->Member(24, InvokeKind::Method, [self](DispatchCall& c) {
        self->Machine().Log("call PartProgram.24");
        c.Return(Variant());
        return ComResult::Ok;
    });
    return o;
}
