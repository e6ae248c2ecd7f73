/*
 * Sets a variable for the object's lifetime; the constructor first keeps any earlier value, and
 * the destructor puts it back or unsets the variable.
 */
#include "tests/common/ScopedEnvVar.h"

#include <cstdlib>
#include <utility>

namespace testing_support {

ScopedEnvVar::ScopedEnvVar(std::string name, const std::string& value) : m_name(std::move(name)) {
    // The value is copied at once, because a later setenv may invalidate the pointer getenv
    // returned.
    if (const char* previous = std::getenv(m_name.c_str()))
        m_previous = previous;
    setenv(m_name.c_str(), value.c_str(), 1);
}

ScopedEnvVar::~ScopedEnvVar() {
    if (m_previous)
        setenv(m_name.c_str(), m_previous->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

} // namespace testing_support
