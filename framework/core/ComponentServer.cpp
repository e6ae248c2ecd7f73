/*
 * Writes and removes one server library's registration through a ComponentRegistration, and
 * creates its objects by class id. Register writes, for each class, a CLSID key holding the module
 * path and threading model. It then writes the ProgID keys that lead back to the class id, then
 * the type library and its interfaces, then the server's extra values. Unregister deletes the same
 * keys, except a ProgID whose CLSID value now names another class. Create matches the class id
 * without regard to case and runs that class's factory with the host.
 */
#include "framework/core/ComponentServer.h"

#include <strings.h>

namespace fw {

namespace {

// False when the value is absent; a present value compares without regard to case, as class ids do
// in the store.
bool SameText(const std::optional<std::string>& a, const std::string& b) {
    return a && strcasecmp(a->c_str(), b.c_str()) == 0;
}

} // namespace

ComponentServer::ComponentServer(std::vector<Class> classes, std::optional<TypeLibrary> typeLibrary,
                                 std::vector<ExtraValue> extras)
    : m_classes(std::move(classes)), m_typeLibrary(std::move(typeLibrary)), m_extras(std::move(extras)) {}

ComResult ComponentServer::Register(ComponentRegistration& r) const {
    // The module path is asked for once and shared by every class key and the type library entry.
    const std::string module = r.ModulePath();
    for (const Class& c : m_classes) {
        const std::string key = "CLSID\\" + c.classId;
        r.SetValue(key, "", c.description);
        r.SetValue(key + "\\InprocServer32", "", module);
        r.SetValue(key + "\\InprocServer32", "ThreadingModel", c.threadingModel);
        r.SetValue(key + "\\ProgID", "", c.progId);
        if (!c.versionIndependentProgId.empty())
            r.SetValue(key + "\\VersionIndependentProgID", "", c.versionIndependentProgId);
        if (c.programmable)
            r.CreateKey(key + "\\Programmable");
        // Every class points to the server's single type library, when it has one.
        if (m_typeLibrary)
            r.SetValue(key + "\\TypeLib", "", m_typeLibrary->libId);
        r.SetValue(c.progId, "", c.description);
        r.SetValue(c.progId + "\\CLSID", "", c.classId);
        if (!c.versionIndependentProgId.empty()) {
            r.SetValue(c.versionIndependentProgId, "", c.description);
            r.SetValue(c.versionIndependentProgId + "\\CLSID", "", c.classId);
            // CurVer lets a lookup by the version-independent name reach the versioned ProgID and,
            // through it, the class.
            r.SetValue(c.versionIndependentProgId + "\\CurVer", "", c.progId);
        }
    }
    if (m_typeLibrary) {
        const TypeLibrary& t = *m_typeLibrary;
        const std::string key = "TypeLib\\" + t.libId + "\\" + t.version;
        r.SetValue(key, "", t.name);
        r.SetValue(key + "\\0\\linux", "", module);
        for (const auto& [iid, name] : t.interfaces) {
            r.SetValue("Interface\\" + iid, "", name);
            r.SetValue("Interface\\" + iid + "\\TypeLib", "", t.libId);
            r.SetValue("Interface\\" + iid + "\\TypeLib", "Version", t.version);
        }
    }
    for (const ExtraValue& e : m_extras)
        r.SetValue(e.key, e.name, e.value);
    return ComResult::Ok;
}

ComResult ComponentServer::Unregister(ComponentRegistration& r) const {
    for (const Class& c : m_classes) {
        r.DeleteKey("CLSID\\" + c.classId);
        // A ProgID that another server has taken over since stays with it.
        for (const std::string& progId : {c.progId, c.versionIndependentProgId})
            if (!progId.empty() && SameText(r.FindValue(progId + "\\CLSID", ""), c.classId))
                r.DeleteKey(progId);
    }
    if (m_typeLibrary) {
        // The key is given without the version, so it names the key above the one Register wrote
        // for this version.
        r.DeleteKey("TypeLib\\" + m_typeLibrary->libId);
        for (const auto& iface : m_typeLibrary->interfaces)
            r.DeleteKey("Interface\\" + iface.first);
    }
    for (const ExtraValue& e : m_extras)
        r.DeleteKey(e.key);
    return ComResult::Ok;
}

ComResult ComponentServer::Create(const char* classId, ComponentHost* host, DispatchPtr* object) const {
    if (!classId || !host || !object)
        return ComResult::Fail;
    for (const Class& c : m_classes) {
        if (strcasecmp(c.classId.c_str(), classId) != 0)
            continue;
        // Clearing first means a factory that fails before assigning leaves no stale object with
        // the caller.
        object->reset();
        // A class with no factory reads as not registered.
        ComResult r = c.factory ? c.factory(*host, *object) : ComResult::ClassNotRegistered;
        // A factory that reports success without an object becomes Fail, so Ok always comes with a
        // non-null object.
        if (r == ComResult::Ok && !*object)
            return ComResult::Fail;
        return r;
    }
    // Class ids that match none of this server's classes give ClassNotRegistered.
    return ComResult::ClassNotRegistered;
}

} // namespace fw
