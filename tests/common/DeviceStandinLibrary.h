#pragma once

#include "framework/core/SharedLibrary.h"

#include <string>

namespace testing_support {

// A device-library stand-in as a test holds it: the same library the driver loads, opened by its
// path, so the test scripts the device and reads its call log. Holding it keeps the device's state
// while the driver unloads and loads the library. Starts with a fresh device.
class DeviceStandinLibrary {
public:
    explicit DeviceStandinLibrary(const std::string& path);

    // Fails the test on a script line the stand-in refuses.
    void Script(const std::string& text);
    std::string Log() const;
    void Reset();
    // The log since the last call of TakeLog.
    std::string TakeLog();

private:
    fw::SharedLibrary m_library;
    const char* (*m_script)(const char*) = nullptr;
    const char* (*m_log)() = nullptr;
    void (*m_reset)() = nullptr;
    size_t m_taken = 0;
};

} // namespace testing_support
