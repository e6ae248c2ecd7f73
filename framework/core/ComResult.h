#pragma once

#include <cstdint>

namespace fw {

// The outcome of creating a component or calling one of its members.
enum class ComResult : int32_t {
    Ok = 0,
    Fail,               // the member or the server reported a failure of its own
    Exception,          // the member raised an error; its description travels with the call
    MemberNotFound,     // no member of that name, dispatch id or kind
    ClassNotRegistered, // no registration for the ProgID or class id, or no server behind it
    InvalidClassString, // the ProgID or class id is not well formed
    WrongThread,        // an apartment object was called from a thread that did not create it
    NotInitialized,     // the calling thread has not initialised the component layer
    BadParamCount,      // the member takes a different number of arguments
    TypeMismatch,       // an argument cannot be taken as the type the member needs
};

inline bool Succeeded(ComResult r) {
    return r == ComResult::Ok;
}

// A short English text for a result, for error lists and logs.
const char* ComResultText(ComResult r);

} // namespace fw
