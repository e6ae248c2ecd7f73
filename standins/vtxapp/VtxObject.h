#pragma once

#include "framework/core/DispatchCall.h"
#include "framework/core/DispatchTable.h"
#include "standins/vtxapp/VtxMachine.h"

#include <memory>
#include <optional>
#include <string>

// One automation object of the simulated Ventrix: its members carry the numeric ids the bridge
// calls them by. A member named in the failure list raises an error, or, when it reports failure
// as its result, gives that result.
class VtxObject : public fw::DispatchTable {
public:
    VtxObject(std::string name, std::shared_ptr<VtxMachine> machine);

    void Member(int id, fw::InvokeKind kind, Handler handler, std::optional<fw::Variant> failResult = {});
    void Value(int id, fw::Variant value);
    VtxMachine& Machine() { return *m_machine; }
    const std::shared_ptr<VtxMachine>& MachinePtr() const { return m_machine; }
    const std::string& Name() const { return m_name; }

protected:
    fw::ComResult DoInvoke(fw::DispId id, fw::InvokeKind kind, std::vector<fw::Variant>& args,
                           fw::Variant& result, fw::DispatchError& error) override;

private:
    // The table gives id 0 (the default member, the items of the collections) a free id of its
    // own, so that member is kept under this one.
    static constexpr fw::DispId kDefaultMember = 0x7FFF0000;

    std::string m_name;
    std::shared_ptr<VtxMachine> m_machine;
};

// The objects of the simulation, each made on its machine.
fw::DispatchPtr MakeVtxApplication(std::shared_ptr<VtxMachine> machine);
fw::DispatchPtr MakeVtxPoint(std::shared_ptr<VtxMachine> machine, double x = 0, double y = 0, double z = 0);
fw::DispatchPtr MakeVtxPartProgram(std::shared_ptr<VtxMachine> machine, const std::string& name);
fw::DispatchPtr MakeVtxCommand(std::shared_ptr<VtxMachine> machine, const std::string& type);
fw::DispatchPtr MakeVtxProbes(std::shared_ptr<VtxMachine> machine);
// X, Y, Z of a point object; false when it is none.
bool ReadVtxPoint(const fw::DispatchPtr& point, double& x, double& y, double& z);
