#pragma once

#include <stdexcept>
#include <string>

namespace fw {

// The one error a record load raises: the file is not what a reader of this program can accept.
class ArchiveException : public std::runtime_error {
public:
    enum Cause { Generic = 0, BadIndex = 2, BadClass = 4, BadSchema = 5, EndOfFile = 6, BadFormat = 7 };

    explicit ArchiveException(Cause cause, const std::string& detail = {});

    Cause GetCause() const { return m_cause; }
    static const char* CauseText(Cause cause);

private:
    Cause m_cause;
};

} // namespace fw
