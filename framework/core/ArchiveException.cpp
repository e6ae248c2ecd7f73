/*
 * Builds an ArchiveException's message from its cause's fixed text, adding the detail after a
 * colon when one is given, and keeps the cause for GetCause.
 */
#include "framework/core/ArchiveException.h"

namespace fw {

// With EndOfFile and the detail "x", the message reads "Unexpected end of file: x". An empty
// detail leaves the cause text alone.
ArchiveException::ArchiveException(Cause cause, const std::string& detail)
    : std::runtime_error(detail.empty() ? std::string(CauseText(cause))
                                        : std::string(CauseText(cause)) + ": " + detail),
      m_cause(cause) {}

const char* ArchiveException::CauseText(Cause cause) {
    switch (cause) {
    case BadIndex:
        return "Unexpected object was encountered while reading";
    case BadClass:
        return "Unexpected class name or class type in the file";
    case BadSchema:
        return "The file holds a record of an unsupported version";
    case EndOfFile:
        return "Unexpected end of file";
    case BadFormat:
        return "The file has an unexpected format";
    case Generic:
        break;
    }
    // Generic, and any value outside the enum, reaches this text.
    return "Unexpected file format";
}

} // namespace fw
