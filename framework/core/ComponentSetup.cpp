#include "framework/core/ComponentSetup.h"

#include "framework/core/ComponentStore.h"
#include "framework/core/Paths.h"

#include <strings.h>

#include <algorithm>
#include <set>

namespace fw {

namespace {

const std::string kClassPrefix = "CLSID\\";
const std::string kServerSuffix = "\\InprocServer32";
const std::string kClassSuffix = "\\CLSID";

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameText(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Store keys compare without regard to case.
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() > suffix.size() && SameText(text.substr(text.size() - suffix.size()), suffix);
}

// Every library a class entry names, with the class ids that name it.
std::vector<std::pair<std::string, std::string>> ServerLibraries(const ComponentStore::Keys& keys) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, values] : keys) {
        if (!EndsWith(key, kServerSuffix) || key.size() <= kClassPrefix.size() + kServerSuffix.size() ||
            !SameText(key.substr(0, kClassPrefix.size()), kClassPrefix))
            continue;
        auto library = values.find("");
        if (library != values.end())
            out.emplace_back(
                key.substr(kClassPrefix.size(), key.size() - kClassPrefix.size() - kServerSuffix.size()),
                library->second);
    }
    return out;
}

// Removes what a vanished library registered: its classes, the ProgIDs that lead to them, and any
// key holding a value that names the library (type libraries, settings of its own).
std::vector<std::string> Drop(ComponentStore::Keys& keys, const std::string& library) {
    std::set<std::string, ComponentStore::NoCase> classIds;
    for (const auto& [classId, path] : ServerLibraries(keys))
        if (path == library)
            classIds.insert(classId);
    std::vector<std::string> names;
    for (const std::string& classId : classIds) {
        auto progId = ComponentStore::Find(keys, kClassPrefix + classId + "\\ProgID", "");
        names.push_back((progId ? *progId : classId) + " (" + library + ")");
    }
    std::vector<std::string> doomed;
    for (const auto& [key, values] : keys) {
        for (const auto& [name, value] : values) {
            // A ProgID's "<progid>\\CLSID" key goes with the whole ProgID.
            const bool leadsToClass =
                name.empty() && EndsWith(key, kClassSuffix) && classIds.count(value) > 0;
            if (value == library || leadsToClass) {
                doomed.push_back(leadsToClass ? key.substr(0, key.size() - kClassSuffix.size()) : key);
                break;
            }
        }
    }
    for (const std::string& classId : classIds)
        doomed.push_back(kClassPrefix + classId);
    for (const std::string& key : doomed) {
        // A type library's path lies deep below its id: drop the whole library.
        std::string top = key;
        if (top.compare(0, 8, "TypeLib\\") == 0) {
            const size_t end = top.find('\\', 8);
            top = top.substr(0, end);
        }
        ComponentStore::DeleteKey(keys, top);
    }
    return names;
}

// The library the entry of a shipped server leads to, empty when there is none.
std::string RegisteredLibrary(const ComponentStore::Keys& keys, const ComponentSetup::Shipped& server) {
    const auto value = ComponentStore::Find(keys, server.key, server.name);
    if (!value)
        return {};
    if (!server.name.empty() || !EndsWith(server.key, kClassSuffix))
        return *value;
    return ComponentStore::Find(keys, kClassPrefix + *value + kServerSuffix, "").value_or("");
}

} // namespace

ComponentSetup::Outcome ComponentSetup::Ensure(ComponentRegistry& registry, const std::string& folder,
                                               const std::vector<Shipped>& servers) {
    Outcome outcome;
    auto shipped = [&](const std::string& library) {
        return std::any_of(servers.begin(), servers.end(),
                           [&](const Shipped& s) { return SameText(s.file, library); });
    };

    std::vector<std::string> toRegister;
    std::string error;
    registry.Store().Update(
        [&](ComponentStore::Keys& keys) {
            std::set<std::string> gone;
            for (const auto& [classId, library] : ServerLibraries(keys))
                if (!Paths::Exists(library))
                    gone.insert(library);
            for (const std::string& library : gone) {
                const std::string own = Paths::Join(folder, BaseName(library));
                if (shipped(BaseName(library)) && Paths::Exists(own)) {
                    toRegister.push_back(own);
                    continue;
                }
                for (std::string& name : Drop(keys, library))
                    outcome.dropped.push_back(std::move(name));
            }
            return !outcome.dropped.empty();
        },
        &error);
    if (!error.empty()) {
        // Nothing was written: every entry is still there.
        outcome.dropped.clear();
        outcome.failed.push_back("entries whose library is gone are kept: " + error);
    }

    ComponentStore::Keys keys;
    registry.Store().Read(keys);
    for (const Shipped& server : servers) {
        const std::string own = Paths::Join(folder, server.file);
        const std::string registered = RegisteredLibrary(keys, server);
        const bool usable = !registered.empty() && Paths::Exists(registered);
        if (!usable && Paths::Exists(own) &&
            std::find(toRegister.begin(), toRegister.end(), own) == toRegister.end())
            toRegister.push_back(own);
    }
    for (const std::string& library : toRegister) {
        std::string why;
        if (registry.RegisterServer(library, &why) == ComResult::Ok)
            outcome.registered.push_back(library);
        else
            outcome.failed.push_back(library + ": " + why);
    }
    return outcome;
}

} // namespace fw
