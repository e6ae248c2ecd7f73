/*
 * Each public call picks an invoke kind and funnels into Invoke, which turns a null object or any
 * result other than Ok into AutomationError. The four converters turn one Variant into one type or
 * raise "Type mismatch", so callers can chain Get and conversion without checking results.
 */
#include "bridge/Automation.h"

namespace Automation {

namespace {

fw::Variant Invoke(const fw::DispatchPtr& object, fw::DispId id, fw::InvokeKind kind,
                   std::vector<fw::Variant> args) {
    if (!object)
        throw AutomationError("Object variable or With block variable not set");
    fw::Variant result;
    fw::DispatchError error;
    const fw::ComResult r = object->Invoke(id, kind, args, &result, &error);
    if (r != fw::ComResult::Ok)
        throw AutomationError(error.description.empty() ? fw::ComResultText(r) : error.description);
    return result;
}

// Marked noreturn so the converters below need no value after a failed conversion.
[[noreturn]] void TypeMismatch() {
    throw AutomationError("Type mismatch");
}

} // namespace

fw::Variant Call(const fw::DispatchPtr& object, fw::DispId id, std::vector<fw::Variant> args) {
    return Invoke(object, id, fw::InvokeKind::Method, std::move(args));
}

fw::Variant Get(const fw::DispatchPtr& object, fw::DispId id) {
    return Invoke(object, id, fw::InvokeKind::PropertyGet, {});
}

void Put(const fw::DispatchPtr& object, fw::DispId id, fw::Variant value) {
    Invoke(object, id, fw::InvokeKind::PropertyPut, {std::move(value)});
}

// The value goes as the single argument of a by-reference property put; the driver uses it to hand
// point objects to properties.
void PutRef(const fw::DispatchPtr& object, fw::DispId id, fw::Variant value) {
    Invoke(object, id, fw::InvokeKind::PropertyPutRef, {std::move(value)});
}

fw::DispatchPtr Object(const fw::Variant& v) {
    fw::DispatchPtr o;
    if (!v.ToObject(o))
        TypeMismatch();
    return o;
}

bool Flag(const fw::Variant& v) {
    bool b = false;
    if (!v.ToBool(b))
        TypeMismatch();
    return b;
}

std::string Text(const fw::Variant& v) {
    std::string s;
    if (!v.ToText(s))
        TypeMismatch();
    return s;
}

double Number(const fw::Variant& v) {
    double d = 0;
    if (!v.ToDouble(d))
        TypeMismatch();
    return d;
}

} // namespace Automation
