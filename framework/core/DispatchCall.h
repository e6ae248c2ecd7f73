#pragma once

#include "framework/core/DispatchObject.h"

#include <string>
#include <vector>

namespace fw {

// One call of a member as the component sees it: its arguments, read by value or through the
// caller's references, its result, and the error it raises. A failed read records the result
// (bad argument count, type mismatch) that the member then returns with Status().
class DispatchCall {
public:
    DispatchCall(std::vector<Variant>& args, Variant& result, DispatchError& error,
                 const std::string& source);

    size_t Count() const { return m_args.size(); }
    const Variant& Arg(size_t i) const { return m_args[i]; }

    // The call takes exactly n (or min to max) arguments.
    bool Expect(size_t n);
    bool Expect(size_t min, size_t max);

    // Argument i converted to the type of out; false (and a type mismatch) when it does not convert.
    bool Get(size_t i, int16_t& out);
    bool Get(size_t i, int32_t& out);
    bool Get(size_t i, float& out);
    bool Get(size_t i, double& out);
    bool Get(size_t i, bool& out);
    bool Get(size_t i, std::string& out);
    bool Get(size_t i, DispatchPtr& out);

    // Writes an output argument back into the caller's variable; a type mismatch when the caller
    // passed it by value or its variable cannot hold the value.
    bool SetOut(size_t i, const Variant& value);

    void Return(const Variant& value) { m_result = value; }

    // Raises an error with its description: the caller sees ComResult::Exception.
    ComResult Raise(const std::string& description);

    // The failure recorded by Expect, Get or SetOut, else Ok.
    ComResult Status() const { return m_status; }

private:
    template <class T> bool Read(size_t i, T& out);
    bool Mismatch(size_t i);

    std::vector<Variant>& m_args;
    Variant& m_result;
    DispatchError& m_error;
    const std::string& m_source;
    ComResult m_status = ComResult::Ok;
};

} // namespace fw
