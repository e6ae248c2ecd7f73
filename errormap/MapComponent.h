#pragma once

#include "framework/core/DispatchDriver.h"

#include <string>
#include <vector>

// One of the outside compensation-map components (map converters, controller transfers), called
// late-bound: a member call counts as failed when the call itself fails or when the component's
// Error object reports the last operation as failed, in which case HasError lets the component
// report its error.
class CMapComponent {
public:
    // False when the component cannot be created.
    bool Create(const std::string& progId);
    // Create, telling the operator that the software (e.g. "TKVolcomp") is not installed properly.
    bool CreateOrTell(const std::string& progId, const std::string& software);
    // An object a component handed out (its map, a point).
    void Attach(fw::DispatchPtr object) { m_driver.AttachDispatch(std::move(object)); }
    const fw::DispatchPtr& Object() const { return m_driver.Object(); }

    // A method call followed by the Error object's verdict; true when both succeeded.
    bool Call(const std::string& method, std::vector<fw::Variant> args = {});
    // As Call, but shows nothing: on failure ErrorText() holds the component's own text of it.
    bool Try(const std::string& method, std::vector<fw::Variant> args = {}, fw::Variant* result = nullptr);
    // A method of an object without an Error object (a point); true when the call succeeded.
    bool Send(const std::string& method, std::vector<fw::Variant> args = {});
    // A property put, which the Error object does not judge; true when it succeeded.
    bool Put(const std::string& property, std::vector<fw::Variant> args);
    // A property put by reference, which the Error object does not judge; true when it succeeded.
    bool PutRef(const std::string& property, std::vector<fw::Variant> args);
    // A property get of an object without an Error object; true when it succeeded.
    bool Get(const std::string& property, fw::Variant& value, std::vector<fw::Variant> args = {});
    // True when the Error object reports a failure (HasError has then been called); a component
    // whose Error object cannot be read counts as failed.
    bool ErrorReported();
    // Why the last failing call failed, as the component put it.
    const std::string& ErrorText() const { return m_errorText; }

    // "Orvane was unable to load the <software> components. ..."
    static std::string MissingText(const std::string& software);

private:
    bool Checked(fw::ComResult result);

    fw::DispatchDriver m_driver;
    std::string m_errorText;
};
