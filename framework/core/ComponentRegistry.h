#pragma once

#include "framework/core/ComponentHost.h"
#include "framework/core/ComponentServer.h"
#include "framework/core/ComponentStore.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace fw {

// The components known to this user: ProgID (or version-independent ProgID, through its current
// version) to class id to the in-process server library, its threading model and type library, as
// the servers registered themselves in the registration store. Creating an object loads the library
// once and asks it for the object; every failure comes back as a result code with a description.
class ComponentRegistry : public ComponentHost {
public:
    struct ClassEntry {
        std::string classId;
        std::string description;
        std::string library;
        std::string threadingModel;
        std::string progId;
        std::string versionIndependentProgId;
        std::string typeLibId;
    };

    struct TypeLibraryEntry {
        std::string libId;
        std::string version;
        std::string name;
        std::string library;
    };

    explicit ComponentRegistry(std::string storePath = ComponentStore::PerUserPath());
    // Loaded libraries stay loaded: objects of theirs may outlive the registry.
    ~ComponentRegistry() override = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // The registry on the per-user store, used when the application context names none.
    static ComponentRegistry& PerUser();

    // The calling thread must have called fw::ComInit. An object whose class is registered with the
    // threading model "Apartment" (or none) then answers only on this thread.
    ComResult CreateObject(const std::string& progId, DispatchPtr& object,
                           std::string* error = nullptr) override;
    ComResult CreateObjectByClassId(const std::string& classId, DispatchPtr& object,
                                    std::string* error = nullptr);
    std::string StorePath() const override { return m_store.Path(); }
    // The clock of the application context.
    Clock& HostClock() override;
    // The settings store and the prompt of the application context.
    SettingsStore& HostSettings() override;
    Prompt& HostPrompt() override;

    ComResult ClassIdFromProgId(const std::string& progId, std::string& classId) const;
    std::optional<ClassEntry> FindClass(const std::string& classId) const;
    std::optional<TypeLibraryEntry> FindTypeLibrary(const std::string& libId,
                                                    const std::string& version) const;

    // Loads the server library and lets it register or unregister itself in the store.
    ComResult RegisterServer(const std::string& libraryPath, std::string* error = nullptr);
    // What the server library at the path would write into the store when it registered, without
    // writing it; fails, with the reason, when the file is no loadable component server.
    ComResult RegistrationOf(const std::string& libraryPath, ComponentStore::Keys& keys,
                             std::string* error = nullptr);
    // Whether the class the ProgID names is served by one of the program's stand-ins
    // (FW_STANDIN_LIBRARY) rather than by the maker's component.
    bool ServedByStandin(const std::string& progId);
    ComResult UnregisterServer(const std::string& libraryPath, std::string* error = nullptr);

    // Unloads the libraries that hold no live object. Call it on the thread that released the last
    // objects, with no creation under way on another thread.
    void FreeUnusedLibraries();
    size_t LoadedLibraryCount() const;

    ComponentStore& Store() { return m_store; }

    // ProgIDs: 1 to 39 letters, digits, "_" and ".", beginning with a letter.
    static bool IsValidProgId(const std::string& progId);
    // Class ids: "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in hexadecimal digits.
    static bool IsValidClassId(const std::string& classId);

private:
    struct Library {
        void* handle = nullptr;
        ComponentRegisterFn registerServer = nullptr;
        ComponentRegisterFn unregisterServer = nullptr;
        ComponentCreateFn create = nullptr;
        ComponentCanUnloadFn canUnload = nullptr;
    };
    Library* Load(const std::string& path, std::string* error);
    ComResult ChangeRegistration(const std::string& libraryPath, bool doRegister, std::string* error);

    ComponentStore m_store;
    // Held while a server is loaded or called, so a server may call back into the registry.
    mutable std::recursive_mutex m_mutex;
    std::map<std::string, Library> m_libraries;
};

// Creates a component object by ProgID through the registry of the application context (or the
// per-user registry when the context names none).
ComResult CreateObject(const std::string& progId, DispatchPtr& object, std::string* error = nullptr);
// ServedByStandin on the same registry.
bool IsStandinComponent(const std::string& progId);

} // namespace fw
