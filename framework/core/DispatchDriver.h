#pragma once

#include "framework/core/DispatchObject.h"

#include <map>
#include <string>
#include <vector>

namespace fw {

// The caller's side of a component object: creates or holds the object, looks its members up by name
// (once) and calls them, keeping the result and the error description of the last call for the
// caller's error list.
class DispatchDriver {
public:
    DispatchDriver() = default;
    explicit DispatchDriver(DispatchPtr object);

    // Creates the object by ProgID through fw::CreateObject.
    ComResult CreateDispatch(const std::string& progId);
    void AttachDispatch(DispatchPtr object);
    void ReleaseDispatch();
    const DispatchPtr& Object() const { return m_object; }
    bool IsAttached() const { return m_object != nullptr; }

    ComResult Invoke(DispId id, InvokeKind kind, std::vector<Variant> args = {}, Variant* result = nullptr);
    ComResult Invoke(const std::string& member, InvokeKind kind, std::vector<Variant> args = {},
                     Variant* result = nullptr);

    ComResult Call(const std::string& method, std::vector<Variant> args = {}, Variant* result = nullptr) {
        return Invoke(method, InvokeKind::Method, std::move(args), result);
    }
    ComResult Get(const std::string& property, Variant& value, std::vector<Variant> args = {}) {
        return Invoke(property, InvokeKind::PropertyGet, std::move(args), &value);
    }
    ComResult Put(const std::string& property, std::vector<Variant> args) {
        return Invoke(property, InvokeKind::PropertyPut, std::move(args));
    }
    ComResult PutRef(const std::string& property, std::vector<Variant> args) {
        return Invoke(property, InvokeKind::PropertyPutRef, std::move(args));
    }

    ComResult LastResult() const { return m_lastResult; }
    const DispatchError& LastError() const { return m_lastError; }
    // The description the last failing call raised, else the text of its result; empty after success.
    std::string LastErrorText() const;
    // What the operator reads when the last call failed: the description the component raised (in
    // its own words), else what failed and what to do about it, never the component layer's
    // wording. component names the component ("The Ventrix bridge"), action what the call was for
    // ("setting the speeds"); empty after success.
    std::string FailureText(const std::string& component, const std::string& action) const;

private:
    ComResult Finish(ComResult r);

    DispatchPtr m_object;
    std::map<std::string, DispId> m_ids;
    ComResult m_lastResult = ComResult::Ok;
    DispatchError m_lastError;
};

} // namespace fw
