#pragma once

#include <string>

namespace fw {

// A device maker's library that a driver loads while it is connected. A name without "/" is the
// library's own name ("E1735A"): the file "lib<name>.so" is looked for in the folder of the module
// that loads it, in the "lib" folder beside it, then where the system keeps its libraries, so the
// maker's library can be installed in place of a stand-in. A name with "/" is the file's path.
class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads the library (closing one loaded before); false with the loader's reason.
    bool Open(const std::string& name, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }
    // Whether the loaded library is one of the program's stand-ins (FW_STANDIN_LIBRARY).
    bool IsStandin() const;

    // The address of an exported entry point; null when the library has none of that name.
    void* Symbol(const char* name) const;
    template <class Fn> bool Resolve(const char* name, Fn& fn) const {
        fn = reinterpret_cast<Fn>(Symbol(name));
        return fn != nullptr;
    }

private:
    void* m_handle = nullptr;
};

} // namespace fw
