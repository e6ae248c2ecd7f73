#include "tests/common/DeviceStandinLibrary.h"

#include <gtest/gtest.h>

namespace testing_support {

DeviceStandinLibrary::DeviceStandinLibrary(const std::string& path) {
    std::string error;
    EXPECT_TRUE(m_library.Open(path, &error)) << error;
    EXPECT_TRUE(m_library.Resolve("StandinScript", m_script));
    EXPECT_TRUE(m_library.Resolve("StandinCallLog", m_log));
    EXPECT_TRUE(m_library.Resolve("StandinReset", m_reset));
    Reset();
}

void DeviceStandinLibrary::Script(const std::string& text) {
    ASSERT_NE(m_script, nullptr);
    EXPECT_EQ(std::string(m_script(text.c_str())), "");
}

std::string DeviceStandinLibrary::Log() const {
    return m_log ? m_log() : std::string();
}

void DeviceStandinLibrary::Reset() {
    if (m_reset)
        m_reset();
    m_taken = 0;
}

std::string DeviceStandinLibrary::TakeLog() {
    const std::string log = Log();
    // If the log has become shorter than what was taken, for example after a reset from elsewhere,
    // min makes this an empty string instead of an out-of-range substr.
    const std::string fresh = log.substr(std::min(m_taken, log.size()));
    m_taken = log.size();
    return fresh;
}

} // namespace testing_support
