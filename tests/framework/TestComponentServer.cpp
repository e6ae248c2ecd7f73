// A small in-process server for the component-layer tests: a gauge with a by-reference method, a
// member that raises an error, plain and parameterised properties and a child object, served as an
// apartment class (with a version-independent ProgID and a type library) and as a free one, and a
// class whose creation always fails.

#include "framework/core/ComponentServer.h"
#include "framework/core/DispatchTable.h"

#include <map>

namespace {

// Fixed ids for the classes, the type library and the interface that Server() registers.
constexpr const char* kGaugeId = "{9A424B47-D057-4EFD-9EDE-E52115B9D25F}";
constexpr const char* kFreeGaugeId = "{ED44A0F8-F55F-493B-818D-691DB80D24BE}";
constexpr const char* kBrokenId = "{554E554B-5A1B-42BA-ACBD-8B769DE0E634}";
constexpr const char* kLibId = "{622341B5-9F1B-4C7E-BCEF-A17103CF1366}";
constexpr const char* kInterfaceId = "{93DBD719-74E0-456B-AD38-41ECBCD17C19}";

// Members are registered by name and invoke kind, so a property's get and put share one name.
class TestGauge : public fw::DispatchTable {
public:
    explicit TestGauge(const std::string& source) : DispatchTable(source) {
        using fw::InvokeKind;
        AddMember("Scale", InvokeKind::Method, [](fw::DispatchCall& c) {
            double value, factor;
            // Argument 0 is by reference and receives the product. At the first failing step the
            // lambda returns the status that the step left in c.
            if (!c.Expect(2) || !c.Get(0, value) || !c.Get(1, factor) || !c.SetOut(0, value * factor))
                return c.Status();
            return fw::ComResult::Ok;
        });
        AddMember("Divide", InvokeKind::Method, [](fw::DispatchCall& c) {
            double a, b;
            if (!c.Expect(2) || !c.Get(0, a) || !c.Get(1, b))
                return c.Status();
            // A zero divisor is reported as an error raised through the call, not returned as an
            // infinite result.
            if (b == 0.0)
                return c.Raise("Division by zero in the gauge");
            c.Return(a / b);
            return fw::ComResult::Ok;
        });
        // Refuse always answers Fail.
        AddMember("Refuse", InvokeKind::Method, [](fw::DispatchCall&) { return fw::ComResult::Fail; });
        AddMember("Label", InvokeKind::PropertyGet, [this](fw::DispatchCall& c) {
            c.Return(m_label);
            return fw::ComResult::Ok;
        });
        AddMember("Label", InvokeKind::PropertyPut, [this](fw::DispatchCall& c) {
            return c.Expect(1) && c.Get(0, m_label) ? fw::ComResult::Ok : c.Status();
        });
        // A parameterised property whose index is argument 0. Reading an index never put gives
        // 0.0, because map's operator[] inserts a default value.
        AddMember("Reading", InvokeKind::PropertyGet, [this](fw::DispatchCall& c) {
            int16_t index;
            if (!c.Expect(1) || !c.Get(0, index))
                return c.Status();
            c.Return(m_readings[index]);
            return fw::ComResult::Ok;
        });
        AddMember("Reading", InvokeKind::PropertyPut, [this](fw::DispatchCall& c) {
            int16_t index;
            double value;
            // The put takes the index first and the new value second.
            if (!c.Expect(2) || !c.Get(0, index) || !c.Get(1, value))
                return c.Status();
            m_readings[index] = value;
            return fw::ComResult::Ok;
        });
        AddMember("Child", InvokeKind::PropertyGet, [](fw::DispatchCall& c) {
            // Each get creates a new gauge with its own source name and empty state, unrelated to
            // this one.
            c.Return(fw::DispatchPtr(std::make_shared<TestGauge>("OrvTest.Gauge.Child")));
            return fw::ComResult::Ok;
        });
        // Status alone is registered with an explicit number as a fourth argument.
        AddMember(
            "Status", InvokeKind::Method,
            [](fw::DispatchCall& c) {
                c.Return(int32_t(7));
                return fw::ComResult::Ok;
            },
            0x60030004);
    }

private:
    // Empty until Label is put.
    std::string m_label;
    std::map<int16_t, double> m_readings;
};

// The lambda keeps the source pointer, and callers pass string literals that last for the whole
// program.
fw::ComponentServer::Factory GaugeFactory(const char* source) {
    return [source](fw::ComponentHost&, fw::DispatchPtr& object) {
        object = std::make_shared<TestGauge>(source);
        return fw::ComResult::Ok;
    };
}

const fw::ComponentServer& Server() {
    // Each row gives a class id, a name, a ProgID, a version-independent ProgID (empty for the
    // last two), a threading model, a flag and a factory. The Broken factory always fails, so
    // creating that class always fails.
    static const fw::ComponentServer server(
        {
            {kGaugeId, "Test Gauge", "OrvTest.Gauge.1", "OrvTest.Gauge", "Apartment", true,
             GaugeFactory("OrvTest.Gauge")},
            {kFreeGaugeId, "Free Test Gauge", "OrvTest.FreeGauge", "", "Both", false,
             GaugeFactory("OrvTest.FreeGauge")},
            {kBrokenId, "Broken", "OrvTest.Broken", "", "Apartment", false,
             [](fw::ComponentHost&, fw::DispatchPtr&) { return fw::ComResult::Fail; }},
        },
        fw::ComponentServer::TypeLibrary{
            kLibId, "1.0", "OrvTest 1.0 Type Library", {{kInterfaceId, "IGauge"}}},
        {{"AppID\\" + std::string(kLibId), "", "OrvTest"}, {"AppID\\OrvTest.so", "AppID", kLibId}});
    // A function-local static, so the server is built once on the first call and shared by every
    // later one.
    return server;
}

} // namespace

// The library's entry points are generated from Server(), so every request goes to that one static
// server.
FW_COMPONENT_SERVER_ENTRY_POINTS(Server)
