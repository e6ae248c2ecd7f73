#pragma once

#include <optional>
#include <string>

namespace testing_support {

// Sets an environment variable while the object lives; then it is as it was (unset when it was).
class ScopedEnvVar {
public:
    ScopedEnvVar(std::string name, const std::string& value);
    ~ScopedEnvVar();
    ScopedEnvVar(const ScopedEnvVar&) = delete;
    ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

} // namespace testing_support
