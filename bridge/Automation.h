#pragma once

#include "framework/core/DispatchObject.h"

#include <stdexcept>
#include <string>
#include <vector>

// Late-bound calls of the Ventrix automation objects by member id. A call that fails raises
// AutomationError with the error's description; the bridge's member catches it and raises it to
// its own caller.
struct AutomationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace Automation {

fw::Variant Call(const fw::DispatchPtr& object, fw::DispId id, std::vector<fw::Variant> args = {});
fw::Variant Get(const fw::DispatchPtr& object, fw::DispId id);
void Put(const fw::DispatchPtr& object, fw::DispId id, fw::Variant value);
void PutRef(const fw::DispatchPtr& object, fw::DispId id, fw::Variant value);

// The value as an object (none for an empty value), a Boolean, a text or a number.
fw::DispatchPtr Object(const fw::Variant& v);
bool Flag(const fw::Variant& v);
std::string Text(const fw::Variant& v);
double Number(const fw::Variant& v);

} // namespace Automation
