/*
 * Maps each result to a fixed English text for error lists and logs.
 */
#include "framework/core/ComResult.h"

namespace fw {

const char* ComResultText(ComResult r) {
    switch (r) {
    case ComResult::Ok:
        return "The operation completed successfully.";
    case ComResult::Fail:
        return "Unspecified error.";
    case ComResult::Exception:
        return "Exception occurred.";
    case ComResult::MemberNotFound:
        return "Member not found.";
    case ComResult::ClassNotRegistered:
        return "Class not registered.";
    case ComResult::InvalidClassString:
        return "Invalid class string.";
    case ComResult::WrongThread:
        return "The application called an interface that was marshalled for a different thread.";
    case ComResult::NotInitialized:
        return "The component layer has not been initialised on this thread.";
    case ComResult::BadParamCount:
        return "Invalid number of parameters.";
    case ComResult::TypeMismatch:
        return "Type mismatch.";
    }
    // Reached only by a value outside the named enumerators, such as one cast from a raw integer;
    // every named result returns from the switch.
    return "Unknown result.";
}

} // namespace fw
