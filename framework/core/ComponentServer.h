#pragma once

#include "framework/core/ComponentHost.h"
#include "framework/core/ComponentRegistration.h"
#include "framework/core/DispatchObject.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The four entry points of an in-process server library, looked up by these names when the library
// is loaded. Each returns a fw::ComResult as an int, except DllCanUnloadNow, which answers nonzero
// when no object of the library is alive any more.
extern "C" {
using ComponentRegisterFn = int (*)(fw::ComponentRegistration* registration);
using ComponentCreateFn = int (*)(const char* classId, fw::ComponentHost* host, fw::DispatchPtr* object);
using ComponentCanUnloadFn = int (*)();
}

namespace fw {

// The classes that one in-process server library serves, and its self-registration: each class
// under its class id with the library's path and threading model, its ProgID and version-independent
// ProgID (whose current version is the ProgID), optionally a type library with its interfaces and
// further values of its own. Unregistering removes every key that registering made.
class ComponentServer {
public:
    using Factory = std::function<ComResult(ComponentHost& host, DispatchPtr& object)>;

    struct Class {
        std::string classId; // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
        std::string description;
        std::string progId;                   // "Kestrelink.Laser.1", or the only ProgID
        std::string versionIndependentProgId; // "Kestrelink.Laser"; may be empty
        std::string threadingModel = "Apartment";
        bool programmable = false;
        Factory factory;
    };

    struct TypeLibrary {
        std::string libId;
        std::string version = "1.0";
        std::string name;
        std::vector<std::pair<std::string, std::string>> interfaces; // interface id, name
    };

    // A value of the server's own; its key is removed whole when the server unregisters.
    struct ExtraValue {
        std::string key;
        std::string name;
        std::string value;
    };

    explicit ComponentServer(std::vector<Class> classes, std::optional<TypeLibrary> typeLibrary = {},
                             std::vector<ExtraValue> extras = {});

    ComResult Register(ComponentRegistration& registration) const;
    ComResult Unregister(ComponentRegistration& registration) const;
    ComResult Create(const char* classId, ComponentHost* host, DispatchPtr* object) const;
    static bool CanUnload() { return DispatchObject::LiveObjects() == 0; }

private:
    std::vector<Class> m_classes;
    std::optional<TypeLibrary> m_typeLibrary;
    std::vector<ExtraValue> m_extras;
};

} // namespace fw

// Defines the four entry points of a server library on a function that returns its ComponentServer.
#define FW_COMPONENT_SERVER_ENTRY_POINTS(serverFunction)                                                     \
    extern "C" __attribute__((visibility("default"))) int DllRegisterServer(fw::ComponentRegistration* r) {  \
        return r ? int(serverFunction().Register(*r)) : int(fw::ComResult::Fail);                            \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"))) int DllUnregisterServer(                               \
        fw::ComponentRegistration* r) {                                                                      \
        return r ? int(serverFunction().Unregister(*r)) : int(fw::ComResult::Fail);                          \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"))) int DllGetClassObject(                                 \
        const char* classId, fw::ComponentHost* host, fw::DispatchPtr* object) {                             \
        return int(serverFunction().Create(classId, host, object));                                          \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"))) int DllCanUnloadNow() {                                \
        return fw::ComponentServer::CanUnload() ? 1 : 0;                                                     \
    }
