/*
 * Resolves component names to server libraries through a registration store and creates objects
 * from them. A ProgID becomes a class id, the class id a store entry naming a library, and the
 * library is opened with dlopen once and kept by path so later creations reuse it. Its
 * DllGetClassObject makes the object, whose threading is then set from the registered model.
 * Registering or unregistering runs the server's own entry point against the store's keys inside a
 * store update. A recursive mutex guards the loaded libraries; the free functions at the end use
 * the context's registry, or the per-user one.
 */
#include "framework/core/ComponentRegistry.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ComInit.h"
#include "framework/core/StandinMark.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <strings.h>

namespace fw {

namespace {

// Stores the text only when the caller passed somewhere to put it; returns false either way.
bool SetError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

// The store as a server sees it while registering: changes go into the content that the store's
// update writes afterwards.
class StoreRegistration : public ComponentRegistration {
public:
    StoreRegistration(ComponentStore::Keys& keys, std::string module)
        : m_keys(keys), m_module(std::move(module)) {}

    // Indexing creates the key with no values, or leaves an existing key unchanged.
    void CreateKey(const std::string& key) override { m_keys[key]; }
    void SetValue(const std::string& key, const std::string& name, const std::string& value) override {
        m_keys[key][name] = value;
    }
    std::optional<std::string> FindValue(const std::string& key, const std::string& name) const override {
        return ComponentStore::Find(m_keys, key, name);
    }
    void DeleteKey(const std::string& key) override { ComponentStore::DeleteKey(m_keys, key); }
    std::string ModulePath() const override { return m_module; }

private:
    // Holds a reference to the keys being edited, so the object is only used while that map lives.
    ComponentStore::Keys& m_keys;
    std::string m_module;
};

// Compared ignoring case, so "both" and "FREE" count; any other model, an empty one included, is
// treated as apartment.
bool IsFreeThreaded(const std::string& model) {
    for (const char* m : {"Free", "Both", "Neutral"})
        if (strcasecmp(model.c_str(), m) == 0)
            return true;
    return false;
}

// A code outside the enumerators' range, such as -1 or 99, becomes Fail, so every result has a
// text.
ComResult FromServer(int code) {
    if (code < int(ComResult::Ok) || code > int(ComResult::TypeMismatch))
        return ComResult::Fail;
    return ComResult(code);
}

} // namespace

ComponentRegistry::ComponentRegistry(std::string storePath) : m_store(std::move(storePath)) {}

// Created on first use, initialised once even when first reached from several threads, and kept
// until the program ends.
ComponentRegistry& ComponentRegistry::PerUser() {
    static ComponentRegistry registry;
    return registry;
}

// Up to 39 characters, starting with a letter, then letters, digits, dots or underscores:
// "Word.Application" passes, "1App" and "a-b" fail.
bool ComponentRegistry::IsValidProgId(const std::string& progId) {
    if (progId.empty() || progId.size() > 39 || !std::isalpha(static_cast<unsigned char>(progId[0])))
        return false;
    for (char c : progId)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_')
            return false;
    return true;
}

bool ComponentRegistry::IsValidClassId(const std::string& classId) {
    // The braced 8-4-4-4-12 layout is checked position by position: each x takes a hex digit of
    // either case, every other position must match the brace or hyphen exactly.
    static const char pattern[] = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (classId.size() != sizeof pattern - 1)
        return false;
    for (size_t i = 0; i < classId.size(); ++i) {
        if (pattern[i] == 'x' ? !std::isxdigit(static_cast<unsigned char>(classId[i]))
                              : classId[i] != pattern[i])
            return false;
    }
    return true;
}

// These dereference what the context holds, so they need a context whose clock, settings and
// prompt are set.
Clock& ComponentRegistry::HostClock() {
    return *Context().clock;
}

SettingsStore& ComponentRegistry::HostSettings() {
    return *Context().settings;
}

Prompt& ComponentRegistry::HostPrompt() {
    return *Context().prompt;
}

ComResult ComponentRegistry::ClassIdFromProgId(const std::string& progId, std::string& classId) const {
    if (!IsValidProgId(progId))
        return ComResult::InvalidClassString;
    ComponentStore::Keys keys;
    // A store that cannot be read is reported as not registered.
    if (!m_store.Read(keys))
        return ComResult::ClassNotRegistered;
    auto id = ComponentStore::Find(keys, progId + "\\CLSID", "");
    if (!id) {
        // A version-independent ProgID without a class id of its own names its current version.
        auto current = ComponentStore::Find(keys, progId + "\\CurVer", "");
        // CurVer is followed one step only, and ignored when it names the ProgID itself, compared
        // ignoring case.
        if (current && IsValidProgId(*current) && strcasecmp(current->c_str(), progId.c_str()) != 0)
            id = ComponentStore::Find(keys, *current + "\\CLSID", "");
    }
    // The value found must itself be a well-formed class id, so a malformed store entry also fails
    // as not registered.
    if (!id || !IsValidClassId(*id))
        return ComResult::ClassNotRegistered;
    classId = *id;
    return ComResult::Ok;
}

std::optional<ComponentRegistry::ClassEntry> ComponentRegistry::FindClass(const std::string& classId) const {
    ComponentStore::Keys keys;
    if (!m_store.Read(keys))
        return std::nullopt;
    const std::string key = "CLSID\\" + classId;
    const std::string server = key + "\\InprocServer32";
    // A class counts as present if either its own key or its server key exists; each missing value
    // becomes an empty string.
    if (keys.find(key) == keys.end() && keys.find(server) == keys.end())
        return std::nullopt;
    ClassEntry e;
    e.classId = classId;
    e.description = ComponentStore::Find(keys, key, "").value_or("");
    e.library = ComponentStore::Find(keys, server, "").value_or("");
    e.threadingModel = ComponentStore::Find(keys, server, "ThreadingModel").value_or("");
    e.progId = ComponentStore::Find(keys, key + "\\ProgID", "").value_or("");
    e.versionIndependentProgId =
        ComponentStore::Find(keys, key + "\\VersionIndependentProgID", "").value_or("");
    e.typeLibId = ComponentStore::Find(keys, key + "\\TypeLib", "").value_or("");
    return e;
}

std::optional<ComponentRegistry::TypeLibraryEntry>
ComponentRegistry::FindTypeLibrary(const std::string& libId, const std::string& version) const {
    ComponentStore::Keys keys;
    if (!m_store.Read(keys))
        return std::nullopt;
    const std::string key = "TypeLib\\" + libId + "\\" + version;
    auto name = ComponentStore::Find(keys, key, "");
    if (!name)
        return std::nullopt;
    // The entry needs only the version key's default value; the library path comes from its
    // 0\linux subkey and is empty when that is absent.
    return TypeLibraryEntry{libId, version, *name,
                            ComponentStore::Find(keys, key + "\\0\\linux", "").value_or("")};
}

// Libraries are cached by the path string as given, so a second spelling of the same file gets its
// own entry.
ComponentRegistry::Library* ComponentRegistry::Load(const std::string& path, std::string* error) {
    auto it = m_libraries.find(path);
    if (it != m_libraries.end())
        return &it->second;
    // Clears any earlier message so the dlerror after a failed dlopen describes this call.
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        SetError(error, why ? why : ("cannot load " + path));
        return nullptr;
    }
    Library lib;
    lib.handle = handle;
    lib.registerServer = reinterpret_cast<ComponentRegisterFn>(dlsym(handle, "DllRegisterServer"));
    lib.unregisterServer = reinterpret_cast<ComponentRegisterFn>(dlsym(handle, "DllUnregisterServer"));
    lib.create = reinterpret_cast<ComponentCreateFn>(dlsym(handle, "DllGetClassObject"));
    lib.canUnload = reinterpret_cast<ComponentCanUnloadFn>(dlsym(handle, "DllCanUnloadNow"));
    // Only DllGetClassObject is required; the other entry points may be null and are checked where
    // they are used.
    if (!lib.create) {
        dlclose(handle);
        SetError(error, path + " is not a component server");
        return nullptr;
    }
    return &m_libraries.emplace(path, lib).first->second;
}

ComResult ComponentRegistry::CreateObject(const std::string& progId, DispatchPtr& object,
                                          std::string* error) {
    // Cleared first, so on every failure the caller's pointer is empty.
    object.reset();
    if (!ComIsInitialized()) {
        SetError(error, ComResultText(ComResult::NotInitialized));
        return ComResult::NotInitialized;
    }
    std::string classId;
    ComResult r = ClassIdFromProgId(progId, classId);
    if (r != ComResult::Ok) {
        SetError(error, std::string(ComResultText(r)) + " (" + progId + ")");
        return r;
    }
    return CreateObjectByClassId(classId, object, error);
}

ComResult ComponentRegistry::CreateObjectByClassId(const std::string& classId, DispatchPtr& object,
                                                   std::string* error) {
    object.reset();
    if (!ComIsInitialized()) {
        SetError(error, ComResultText(ComResult::NotInitialized));
        return ComResult::NotInitialized;
    }
    if (!IsValidClassId(classId)) {
        SetError(error, std::string(ComResultText(ComResult::InvalidClassString)) + " (" + classId + ")");
        return ComResult::InvalidClassString;
    }
    auto entry = FindClass(classId);
    if (!entry || entry->library.empty()) {
        SetError(error, std::string(ComResultText(ComResult::ClassNotRegistered)) + " (" + classId + ")");
        return ComResult::ClassNotRegistered;
    }
    // The store lookups above run unlocked; only loading and creation are serialised, and the
    // recursive mutex lets a server re-enter CreateObject through its host from inside create.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Library* lib = Load(entry->library, error);
    if (!lib)
        return ComResult::Fail;
    DispatchPtr created;
    ComResult r = FromServer(lib->create(classId.c_str(), this, &created));
    // A server that reports success without an object is treated as a failure.
    if (r == ComResult::Ok && !created)
        r = ComResult::Fail;
    if (r != ComResult::Ok) {
        SetError(error, std::string(ComResultText(r)) + " (" + entry->library + ")");
        return r;
    }
    created->SetThreading(IsFreeThreaded(entry->threadingModel) ? DispatchObject::Threading::Free
                                                                : DispatchObject::Threading::Apartment);
    object = std::move(created);
    return ComResult::Ok;
}

ComResult ComponentRegistry::ChangeRegistration(const std::string& libraryPath, bool doRegister,
                                                std::string* error) {
    // The path is made canonical first, so the cache and the module path handed to the server name
    // the file one way whatever spelling the caller used.
    char real[PATH_MAX];
    if (!realpath(libraryPath.c_str(), real)) {
        SetError(error, libraryPath + ": no such file");
        return ComResult::Fail;
    }
    const std::string path = real;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Library* lib = Load(path, error);
    if (!lib)
        return ComResult::Fail;
    ComponentRegisterFn fn = doRegister ? lib->registerServer : lib->unregisterServer;
    if (!fn) {
        SetError(error, path + " has no " + (doRegister ? "DllRegisterServer" : "DllUnregisterServer") +
                            " entry point");
        return ComResult::Fail;
    }
    ComResult result = ComResult::Fail;
    std::string storeError;
    // The server edits the keys inside the store update and the callback reports whether it
    // accepted; result keeps the server's own code for the checks below.
    bool written = m_store.Update(
        [&](ComponentStore::Keys& keys) {
            StoreRegistration registration(keys, path);
            result = FromServer(fn(&registration));
            return result == ComResult::Ok;
        },
        &storeError);
    // A refusal is reported with the server's code before any write failure; without store text a
    // generic refusal message is used.
    if (result != ComResult::Ok) {
        SetError(error, storeError.empty() ? path + ": the server refused" : storeError);
        return result;
    }
    // The server accepted but the update did not write, so the store's text is the error.
    if (!written) {
        SetError(error, storeError);
        return ComResult::Fail;
    }
    return ComResult::Ok;
}

// Runs the server's registration against the caller's emptied map instead of the store, yielding
// the keys it would write without changing the store.
ComResult ComponentRegistry::RegistrationOf(const std::string& libraryPath, ComponentStore::Keys& keys,
                                            std::string* error) {
    keys.clear();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Library* lib = Load(libraryPath, error);
    if (!lib)
        return ComResult::Fail;
    if (!lib->registerServer) {
        SetError(error, libraryPath + " has no DllRegisterServer entry point");
        return ComResult::Fail;
    }
    StoreRegistration registration(keys, libraryPath);
    const ComResult result = FromServer(lib->registerServer(&registration));
    if (result != ComResult::Ok)
        SetError(error, libraryPath + ": the server refused");
    return result;
}

// Any lookup or load failure answers false rather than being reported.
bool ComponentRegistry::ServedByStandin(const std::string& progId) {
    std::string classId;
    if (ClassIdFromProgId(progId, classId) != ComResult::Ok)
        return false;
    const auto entry = FindClass(classId);
    if (!entry || entry->library.empty())
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Library* lib = Load(entry->library, nullptr);
    return lib && IsStandinLibrary(lib->handle);
}

ComResult ComponentRegistry::RegisterServer(const std::string& libraryPath, std::string* error) {
    return ChangeRegistration(libraryPath, true, error);
}

ComResult ComponentRegistry::UnregisterServer(const std::string& libraryPath, std::string* error) {
    return ChangeRegistration(libraryPath, false, error);
}

// Closes each library whose DllCanUnloadNow returns nonzero; one without that entry point is never
// closed here, and erase hands back the next iterator so the loop goes on.
void ComponentRegistry::FreeUnusedLibraries() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto it = m_libraries.begin(); it != m_libraries.end();) {
        if (it->second.canUnload && it->second.canUnload() != 0) {
            dlclose(it->second.handle);
            it = m_libraries.erase(it);
        } else {
            ++it;
        }
    }
}

size_t ComponentRegistry::LoadedLibraryCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_libraries.size();
}

namespace {

// The context's registry when one is set, otherwise the per-user one.
ComponentRegistry& ContextRegistry() {
    ComponentRegistry* registry = Context().components;
    return registry ? *registry : ComponentRegistry::PerUser();
}

} // namespace

ComResult CreateObject(const std::string& progId, DispatchPtr& object, std::string* error) {
    return ContextRegistry().CreateObject(progId, object, error);
}

bool IsStandinComponent(const std::string& progId) {
    return ContextRegistry().ServedByStandin(progId);
}

} // namespace fw
