/*
 * Wraps a late-bound component so that every call reports success as a bool. Checked shows the
 * driver's own error text when the call itself fails, and ErrorReported reads the component's
 * Error object after a call. Call and Try combine both checks, while Send, Put, PutRef and Get
 * judge only the call. Try shows nothing and leaves its reason in m_errorText for the caller.
 */
#include "errormap/MapComponent.h"

#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

bool CMapComponent::Create(const std::string& progId) {
    // Creation counts only when the dispatch call succeeded and the driver holds an object
    // afterwards.
    return m_driver.CreateDispatch(progId) == fw::ComResult::Ok && m_driver.IsAttached();
}

bool CMapComponent::CreateOrTell(const std::string& progId, const std::string& software) {
    if (Create(progId))
        return true;
    fw::MessageBox(MissingText(software), fw::MB_ICONHAND);
    return false;
}

std::string CMapComponent::MissingText(const std::string& software) {
    return "Orvane was unable to load the " + software + " components.\nPlease ensure that the " + software +
           " software\nis installed properly!";
}

bool CMapComponent::Checked(fw::ComResult result) {
    if (result == fw::ComResult::Ok)
        return true;
    // The component could not report it through its Error object: the call's own text tells.
    fw::MessageBox(m_driver.LastErrorText(), fw::MB_ICONHAND);
    return false;
}

bool CMapComponent::Call(const std::string& method, std::vector<fw::Variant> args) {
    // The Error object is read only after the call itself succeeded; a failure it reports is left
    // in ErrorText, not shown.
    return Checked(m_driver.Call(method, std::move(args))) && !ErrorReported();
}

bool CMapComponent::Try(const std::string& method, std::vector<fw::Variant> args, fw::Variant* result) {
    // Cleared first so that a success leaves no reason behind from an earlier call.
    m_errorText.clear();
    if (m_driver.Call(method, std::move(args), result) != fw::ComResult::Ok) {
        m_errorText = m_driver.LastErrorText();
        return false;
    }
    return !ErrorReported();
}

bool CMapComponent::Send(const std::string& method, std::vector<fw::Variant> args) {
    return Checked(m_driver.Call(method, std::move(args)));
}

bool CMapComponent::Put(const std::string& property, std::vector<fw::Variant> args) {
    return Checked(m_driver.Put(property, std::move(args)));
}

bool CMapComponent::PutRef(const std::string& property, std::vector<fw::Variant> args) {
    return Checked(m_driver.PutRef(property, std::move(args)));
}

bool CMapComponent::Get(const std::string& property, fw::Variant& value, std::vector<fw::Variant> args) {
    return Checked(m_driver.Get(property, value, std::move(args)));
}

bool CMapComponent::ErrorReported() {
    fw::Variant error;
    fw::DispatchPtr object;
    // Preset so that each early return below counts as a failure with this text; it is cleared
    // only once CheckError was read.
    m_errorText = "The component's error state could not be read.";
    if (m_driver.Get("Error", error) != fw::ComResult::Ok || !error.ToObject(object) || !object)
        return true;
    fw::DispatchDriver errorObject(object);
    fw::Variant flag;
    bool failed = true;
    if (errorObject.Get("CheckError", flag) != fw::ComResult::Ok || !flag.ToBool(failed))
        return true;
    m_errorText.clear();
    if (!failed)
        return false;
    // Called only on a reported failure, before Description is read; its own result is ignored.
    errorObject.Call("HasError");
    fw::Variant description;
    // A missing, unreadable or empty description falls back to a generic text, so a reported
    // failure never leaves ErrorText empty.
    if (errorObject.Get("Description", description) != fw::ComResult::Ok ||
        !description.ToText(m_errorText) || m_errorText.empty())
        m_errorText = "The component reported an error.";
    return true;
}
