#pragma once

#include "instruments/api6d/SimMgrLMS.h"

#include <memory>
#include <string>

// The 6-D laser's own programming library, loaded at run time from where it registered itself in
// the component store (key "Software\WinnerLMS", value "Library"), as the outside components are
// found. Any library that registers there and gives the entry point of WinnerTypes.h can serve.
class CWinnerLibrary {
public:
    static constexpr const char* kRegistryKey = "Software\\WinnerLMS";
    static constexpr const char* kRegistryValue = "Library";

    struct ManagerDeleter {
        void operator()(CSimMgrLMS* manager) const {
            if (manager)
                manager->Destroy();
        }
    };
    using ManagerPtr = std::unique_ptr<CSimMgrLMS, ManagerDeleter>;

    CWinnerLibrary() = default;
    // Every manager made by the library must be destroyed before it.
    ~CWinnerLibrary();
    CWinnerLibrary(const CWinnerLibrary&) = delete;
    CWinnerLibrary& operator=(const CWinnerLibrary&) = delete;

    // Loads the registered library (once); false with the reason in error.
    bool Load(std::string& error);
    bool IsLoaded() const { return m_handle != nullptr; }
    // Whether the loaded library is the program's stand-in of the maker's.
    bool IsStandin() const;
    // A new device manager; null when the library is not loaded or made none.
    ManagerPtr CreateManager() const;
    // Another entry point of the loaded library, or null.
    void* Find(const char* symbol) const;

    // The registered path, empty when none is registered.
    static std::string RegisteredPath();

private:
    void* m_handle = nullptr;
    WinnerCreateManagerFn m_create = nullptr;
};
