#pragma once

#include "framework/core/Paths.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

// The simulated Renishaw device library as a test scripts it: the same library the PCM laser
// loads from the program's library folder, so both see one simulated card.
class ReniDevControl {
public:
    ReniDevControl()
        : m_handle(dlopen((fw::Paths::ExecutableFolder() + "/../lib/libReniDev.so").c_str(),
                          RTLD_NOW | RTLD_LOCAL)) {
        if (m_handle) {
            m_reset = reinterpret_cast<void (*)()>(dlsym(m_handle, "ReniDevSim_Reset"));
            m_set = reinterpret_cast<void (*)(const char*, double)>(dlsym(m_handle, "ReniDevSim_Set"));
            m_text = reinterpret_cast<void (*)(const char*)>(dlsym(m_handle, "ReniDevSim_SetReadingText"));
            m_fail = reinterpret_cast<void (*)(const char*)>(dlsym(m_handle, "ReniDevSim_Fail"));
            m_log = reinterpret_cast<const char* (*)()>(dlsym(m_handle, "ReniDevSim_Log"));
            m_reset();
        }
    }
    ~ReniDevControl() {
        if (m_handle) {
            m_reset();
            dlclose(m_handle);
        }
    }
    ReniDevControl(const ReniDevControl&) = delete;
    ReniDevControl& operator=(const ReniDevControl&) = delete;

    bool Loaded() const { return m_handle != nullptr; }
    void Set(const char* name, double value) { m_set(name, value); }
    void SetReadingText(const std::string& text) { m_text(text.c_str()); }
    void Fail(const char* function) { m_fail(function); }
    std::string Log() const { return m_log(); }
    // The device calls made since the last call of this.
    std::string NewCalls() {
        const std::string log = Log();
        const std::string fresh = log.substr(std::min(m_mark, log.size()));
        m_mark = log.size();
        return fresh;
    }

private:
    void* m_handle;
    void (*m_reset)() = nullptr;
    void (*m_set)(const char*, double) = nullptr;
    void (*m_text)(const char*) = nullptr;
    void (*m_fail)(const char*) = nullptr;
    const char* (*m_log)() = nullptr;
    size_t m_mark = 0;
};
