/*
 * Argument access for one member call. A handler calls Expect and Get before it does its work, and
 * each failing check records a status that DispatchTable returns in place of the handler's Ok.
 * Mismatch and Raise also fill the caller's error, using this object's source.
 */
#include "framework/core/DispatchCall.h"

#include "framework/core/Format.h"

#include <type_traits>

namespace fw {

DispatchCall::DispatchCall(std::vector<Variant>& args, Variant& result, DispatchError& error,
                           const std::string& source)
    : m_args(args), m_result(result), m_error(error), m_source(source) {}

bool DispatchCall::Expect(size_t n) {
    return Expect(n, n);
}

bool DispatchCall::Expect(size_t min, size_t max) {
    if (m_args.size() >= min && m_args.size() <= max)
        return true;
    // Only the status is set and the error description stays empty, so DispatchDriver falls back
    // to the text of the result.
    m_status = ComResult::BadParamCount;
    return false;
}

bool DispatchCall::Mismatch(size_t i) {
    m_status = ComResult::TypeMismatch;
    m_error.source = m_source;
    // Numbered from one for the reader, so index 2 is reported as argument 3.
    m_error.description = Format("Argument %zu has the wrong type.", i + 1);
    return false;
}

// Defined in this file, so only the seven types of the Get overloads are instantiated;
// DispatchPtr, the one type not tested for, goes through ToObject.
template <class T> bool DispatchCall::Read(size_t i, T& out) {
    if (i >= m_args.size()) {
        m_status = ComResult::BadParamCount;
        return false;
    }
    const Variant& a = m_args[i];
    bool ok = false;
    if constexpr (std::is_same_v<T, int16_t>)
        ok = a.ToShort(out);
    else if constexpr (std::is_same_v<T, int32_t>)
        ok = a.ToLong(out);
    else if constexpr (std::is_same_v<T, float>)
        ok = a.ToFloat(out);
    else if constexpr (std::is_same_v<T, double>)
        ok = a.ToDouble(out);
    else if constexpr (std::is_same_v<T, bool>)
        ok = a.ToBool(out);
    else if constexpr (std::is_same_v<T, std::string>)
        ok = a.ToText(out);
    else
        ok = a.ToObject(out);
    // Mismatch always returns false, so this gives true on success and false with a recorded type
    // mismatch otherwise.
    return ok || Mismatch(i);
}

bool DispatchCall::Get(size_t i, int16_t& out) {
    return Read(i, out);
}
bool DispatchCall::Get(size_t i, int32_t& out) {
    return Read(i, out);
}
bool DispatchCall::Get(size_t i, float& out) {
    return Read(i, out);
}
bool DispatchCall::Get(size_t i, double& out) {
    return Read(i, out);
}
bool DispatchCall::Get(size_t i, bool& out) {
    return Read(i, out);
}
bool DispatchCall::Get(size_t i, std::string& out) {
    return Read(i, out);
}
bool DispatchCall::Get(size_t i, DispatchPtr& out) {
    return Read(i, out);
}

bool DispatchCall::SetOut(size_t i, const Variant& value) {
    if (i >= m_args.size()) {
        m_status = ComResult::BadParamCount;
        return false;
    }
    return m_args[i].Assign(value) || Mismatch(i);
}

ComResult DispatchCall::Raise(const std::string& description) {
    m_error.source = m_source;
    m_error.description = description;
    // Recorded in the status too, so a handler that raises but then returns Ok still fails with
    // Exception.
    m_status = ComResult::Exception;
    return ComResult::Exception;
}

} // namespace fw
