/*
 * Finds the laser library's path in the component store, opens it with dlopen and resolves its
 * manager entry point, keeping the handle only when every step worked; CreateManager calls that
 * entry point, and the destructor closes the handle.
 */
#include "instruments/api6d/WinnerLibrary.h"

#include "framework/core/AppContext.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/StandinMark.h"

#include <dlfcn.h>

bool CWinnerLibrary::IsStandin() const {
    return fw::IsStandinLibrary(m_handle);
}

CWinnerLibrary::~CWinnerLibrary() {
    if (m_handle)
        dlclose(m_handle);
}

std::string CWinnerLibrary::RegisteredPath() {
    fw::ComponentRegistry* registry = fw::Context().components;
    // Without a registry in the application context, the per-user one is searched.
    if (!registry)
        registry = &fw::ComponentRegistry::PerUser();
    return registry->Store().Find(kRegistryKey, kRegistryValue).value_or("");
}

bool CWinnerLibrary::Load(std::string& error) {
    if (m_handle)
        return true;
    const std::string path = RegisteredPath();
    if (path.empty()) {
        error = "The 6-D laser's library (WinnerLMS) is not installed.";
        return false;
    }
    // Clears any earlier dlerror so that the text read after a failed dlopen belongs to this call.
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "The 6-D laser's library could not be loaded: " + std::string(why ? why : path);
        return false;
    }
    auto create = reinterpret_cast<WinnerCreateManagerFn>(dlsym(handle, kWinnerCreateManager));
    if (!create) {
        // The handle is closed and m_handle stays null, so a later Load searches and tries again.
        dlclose(handle);
        error = "The library " + path + " is not the 6-D laser's library.";
        return false;
    }
    m_handle = handle;
    m_create = create;
    return true;
}

CWinnerLibrary::ManagerPtr CWinnerLibrary::CreateManager() const {
    return ManagerPtr(m_create ? m_create() : nullptr);
}

void* CWinnerLibrary::Find(const char* symbol) const {
    return m_handle ? dlsym(m_handle, symbol) : nullptr;
}
