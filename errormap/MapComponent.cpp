#include "errormap/MapComponent.h"

#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

bool CMapComponent::Create(const std::string& progId) {
    return m_driver.CreateDispatch(progId) == fw::ComResult::Ok && m_driver.IsAttached();
}

bool CMapComponent::Checked(fw::ComResult result) {
    if (result == fw::ComResult::Ok)
        return true;
    // The component could not report it through its Error object: the call's own text tells.
    fw::MessageBox(m_driver.LastErrorText(), fw::MB_ICONHAND);
    return false;
}

bool CMapComponent::Call(const std::string& method, std::vector<fw::Variant> args) {
    return Checked(m_driver.Call(method, std::move(args))) && !ErrorReported();
}

bool CMapComponent::Send(const std::string& method, std::vector<fw::Variant> args) {
    return Checked(m_driver.Call(method, std::move(args)));
}

bool CMapComponent::PutRef(const std::string& property, std::vector<fw::Variant> args) {
    return Checked(m_driver.PutRef(property, std::move(args)));
}

bool CMapComponent::ErrorReported() {
    fw::Variant error;
    fw::DispatchPtr object;
    if (m_driver.Get("Error", error) != fw::ComResult::Ok || !error.ToObject(object) || !object)
        return true;
    fw::DispatchDriver errorObject(object);
    fw::Variant flag;
    bool failed = true;
    if (errorObject.Get("CheckError", flag) != fw::ComResult::Ok || !flag.ToBool(failed))
        return true;
    if (failed)
        errorObject.Call("HasError");
    return failed;
}
