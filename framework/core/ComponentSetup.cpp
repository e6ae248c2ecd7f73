#include "framework/core/ComponentSetup.h"

#include "framework/core/ComponentStore.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

#include <strings.h>

#include <algorithm>

namespace fw {

namespace {

const std::string kClassPrefix = "CLSID\\";
const std::string kServerSuffix = "\\InprocServer32";
const std::string kClassSuffix = "\\CLSID";

bool SameText(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Store keys compare without regard to case.
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() > suffix.size() && SameText(text.substr(text.size() - suffix.size()), suffix);
}

bool IsClassEntry(const ComponentSetup::Shipped& server) {
    return server.name.empty() && EndsWith(server.key, kClassSuffix);
}

// The values of the server's key that tell whose entry it is: a ProgID's class id, or every value
// but the library's path. Empty when the registration names none.
ComponentStore::Values Identity(const ComponentStore::Keys& keys, const ComponentSetup::Shipped& server) {
    const auto key = keys.find(server.key);
    if (key == keys.end())
        return {};
    ComponentStore::Values identity = key->second;
    if (!IsClassEntry(server))
        identity.erase(server.name);
    return identity;
}

// Whether the store's entry is the one the program's own copy makes.
bool IsOurs(const ComponentStore::Keys& keys, const ComponentStore::Keys& mine,
            const ComponentSetup::Shipped& server) {
    const ComponentStore::Values identity = Identity(mine, server);
    if (identity.empty())
        return false;
    const auto key = keys.find(server.key);
    if (key == keys.end())
        return false;
    return std::all_of(identity.begin(), identity.end(), [&](const auto& value) {
        const auto found = key->second.find(value.first);
        return found != key->second.end() && found->second == value.second;
    });
}

// The library the entry of a shipped server leads to, empty when there is none.
std::string RegisteredLibrary(const ComponentStore::Keys& keys, const ComponentSetup::Shipped& server) {
    const auto value = ComponentStore::Find(keys, server.key, server.name);
    if (!value)
        return {};
    if (!IsClassEntry(server))
        return *value;
    return ComponentStore::Find(keys, kClassPrefix + *value + kServerSuffix, "").value_or("");
}

// What is wrong with the library the program's entry leads to; empty when it is that server.
std::string Fault(ComponentRegistry& registry, const std::string& library, const ComponentStore::Keys& mine,
                  const ComponentSetup::Shipped& server) {
    if (library.empty())
        return "names no library";
    if (!Paths::Exists(library))
        return "is missing";
    ComponentStore::Keys theirs;
    std::string why;
    if (registry.RegistrationOf(library, theirs, &why) != ComResult::Ok)
        return "is no loadable component server (" + why + ")";
    if (!IsOurs(theirs, mine, server))
        return "is another server";
    return {};
}

// After a registration failed: when the store is what cannot be written, it is held in memory for
// the rest of the process, the cause goes to the outcome once, and the registration is made there.
bool ServeFromMemory(ComponentRegistry& registry, const std::string& own, ComponentSetup::Outcome& outcome,
                     std::string& why) {
    ComponentStore& store = registry.Store();
    std::string unwritable;
    // Writing the store as it is tells whether the store or the server failed.
    if (store.Update([](ComponentStore::Keys&) { return true; }, &unwritable))
        return false;
    ComponentStore::Keys keys;
    if (!store.Read(keys))
        return false;
    store.KeepInMemory(std::move(keys));
    outcome.unwritable = Format(ComponentSetup::kUnwritableFormat, unwritable.c_str());
    return registry.RegisterServer(own, &why) == ComResult::Ok;
}

} // namespace

ComponentSetup::Outcome ComponentSetup::Ensure(ComponentRegistry& registry, const std::string& folder,
                                               const std::vector<Shipped>& servers) {
    Outcome outcome;
    ComponentStore& store = registry.Store();
    ComponentStore::Keys keys;
    std::string readError;
    bool damaged = false;
    if (!store.Read(keys, &readError, &damaged) && !damaged) {
        // It may hold a maker's registrations whole: it stays as it is for whoever mends the cause,
        // and the program's own components serve from memory meanwhile.
        store.KeepInMemory({});
        outcome.unreadable = Format(kUnreadableFormat, readError.c_str());
        keys.clear();
    } else if (damaged) {
        // Nothing of it can be used, and all the program's components fail while it stays: it goes
        // aside under a name of its own, where whoever needs what else it held finds it.
        std::string aside, why;
        if (!store.SetAside(aside, &why) && !store.Read(keys)) {
            outcome.failed.push_back("the component store cannot be read (" + readError +
                                     ") and could not be set aside: " + why);
            return outcome;
        }
        if (!aside.empty())
            outcome.repaired.push_back(Format("The component store could not be read (%s). It was set aside "
                                              "as %s and made anew with the program's own components.",
                                              readError.c_str(), aside.c_str()));
        keys.clear();
        store.Read(keys);
    }

    for (const Shipped& server : servers) {
        const std::string own = Paths::Join(folder, server.file);
        if (!Paths::Exists(own))
            continue;
        ComponentStore::Keys mine;
        std::string why;
        if (registry.RegistrationOf(own, mine, &why) != ComResult::Ok) {
            outcome.failed.push_back(own + ": " + why);
            continue;
        }
        std::string repair;
        if (ComponentStore::Find(keys, server.key, server.name)) {
            // Someone else's entry (a maker's component) is theirs to keep, whatever became of it. One
            // that leads into the program's own folder was made by the program.
            const std::string library = RegisteredLibrary(keys, server);
            if (!IsOurs(keys, mine, server) && Paths::Canonical(library) != Paths::Canonical(own))
                continue;
            const std::string fault = Fault(registry, library, mine, server);
            if (fault.empty())
                continue;
            repair = Format("The entry of %s named %s, which %s. It was registered again from %s.",
                            server.file.c_str(), library.empty() ? "no library" : library.c_str(),
                            fault.c_str(), own.c_str());
        }
        if (registry.RegisterServer(own, &why) != ComResult::Ok) {
            if (!ServeFromMemory(registry, own, outcome, why))
                outcome.failed.push_back(own + ": " + why);
            // Nothing of it is kept beyond this run: the unwritable store is what the operator reads.
            continue;
        }
        outcome.registered.push_back(own);
        if (!repair.empty())
            outcome.repaired.push_back(repair);
    }
    return outcome;
}

} // namespace fw
