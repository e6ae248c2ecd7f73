/*
 * Holds one dlopen handle: Open resolves a bare name to lib<name>.so by trying the folder of the
 * module holding this code, then its ../lib, then the loader's own search. Close and the
 * destructor release it, and Symbol and IsStandin query it.
 */
#include "framework/core/SharedLibrary.h"

#include "framework/core/Paths.h"
#include "framework/core/StandinMark.h"

#include <dlfcn.h>

namespace fw {

namespace {

void* OpenFile(const std::string& file) {
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

} // namespace

SharedLibrary::~SharedLibrary() {
    Close();
}

bool SharedLibrary::Open(const std::string& name, std::string* error) {
    Close();
    if (name.empty()) {
        if (error)
            *error = "no library named";
        return false;
    }
    // Clears any earlier loader error so the dlerror read after a failure reports this attempt.
    dlerror();
    if (name.find('/') != std::string::npos) {
        m_handle = OpenFile(name);
    } else {
        const std::string file = "lib" + name + ".so";
        // The address of a function in this module picks the folder of the module holding this
        // code.
        const std::string here = Paths::ModuleFolder(reinterpret_cast<const void*>(&OpenFile));
        // Each candidate is tried only if it exists and nothing has loaded yet, so the first
        // existing, loadable file wins.
        for (const std::string& path : {Paths::Join(here, file), Paths::Join(here, "../lib/" + file)})
            if (!m_handle && Paths::Exists(path))
                m_handle = OpenFile(path);
        if (!m_handle)
            m_handle = OpenFile(file);
    }
    if (!m_handle && error) {
        const char* why = dlerror();
        *error = why ? why : "cannot load " + name;
    }
    return m_handle != nullptr;
}

void SharedLibrary::Close() {
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

bool SharedLibrary::IsStandin() const {
    return IsStandinLibrary(m_handle);
}

void* SharedLibrary::Symbol(const char* name) const {
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

} // namespace fw
