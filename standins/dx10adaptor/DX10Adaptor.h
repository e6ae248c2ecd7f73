#pragma once

#include "framework/core/ComponentHost.h"
#include "framework/core/DispatchTable.h"
#include "standins/dx10adaptor/DX10Box.h"
#include "standins/dx10adaptor/FollowingBeam.h"
#include "standins/volcompcommon/StandinScript.h"

// The DX10 adaptor object ("DX10SDKAdaptor.DX10Adaptor") on the simulated box: the members the
// Renishaw USB laser calls, under their dispatch ids. A member named in the stand-ins' failure
// list raises an error. Unless box.txt gives the laser's reading, the laser follows the stand-in
// controller's machine (CFollowingBeam).
class DX10Adaptor : public fw::DispatchTable {
public:
    static constexpr const char* kProgId = "DX10SDKAdaptor.DX10Adaptor";

    DX10Adaptor(fw::ComponentHost& host, const StandinScript& script);

private:
    using Body = std::function<fw::ComResult(fw::DispatchCall&)>;
    void Add(fw::DispId id, const std::string& name, fw::InvokeKind kind, Body body);
    void TextProperty(fw::DispId id, const std::string& name, const std::string& fallback);
    // A method with an out error as its last argument that answers a number of the box.
    void Reading(fw::DispId id, const std::string& name, size_t arguments, const std::string& value,
                 double fallback);
    // The same with a value of its own where the box gives none.
    void Reading(fw::DispId id, const std::string& name, size_t arguments, const std::string& value,
                 std::function<double()> fallback);
    // A method that logs itself, then does what then does.
    void Command(fw::DispId id, const std::string& name, std::function<void()> then = {});
    // A put that logs "Name=value" and hands the value to then.
    void Put(fw::DispId id, const std::string& name, std::function<void(int32_t)> then = {});

    StandinScript m_script;
    DX10Box m_box;
    CFollowingBeam m_beam;
    bool m_connected = false;
    double m_expansionCoefficient = 0.0;
    bool m_coefficientPut = false;
};
