#pragma once

#include <optional>
#include <string>

namespace fw {

// The registration store as a server sees it while it registers or unregisters itself: keys named
// like registry paths ("CLSID\{...}\InprocServer32"), each with named text values; the empty name is
// the key's default value.
class ComponentRegistration {
public:
    virtual ~ComponentRegistration() = default;

    // Makes a key that may hold no values (a marker such as "Programmable").
    virtual void CreateKey(const std::string& key) = 0;
    virtual void SetValue(const std::string& key, const std::string& name, const std::string& value) = 0;
    virtual std::optional<std::string> FindValue(const std::string& key, const std::string& name) const = 0;
    // Removes the key with its values and every key below it.
    virtual void DeleteKey(const std::string& key) = 0;
    // The full path of the server library being registered.
    virtual std::string ModulePath() const = 0;
};

} // namespace fw
