// regcomp: registers in-process component server libraries for the user who runs it, or with -u
// unregisters them, by letting each library write or remove its own entries in the per-user
// registration store.

#include "framework/core/ComponentRegistry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns 2, so usage errors are told apart from a failed registration, which yields 1.
int Usage() {
    std::fprintf(stderr, "usage: regcomp [-u] [-s] library...\n"
                         "  registers each component server library for this user\n"
                         "  -u  unregister instead\n"
                         "  -s  print nothing on success\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    bool silent = false;
    std::vector<std::string> libraries;
    // Options may stand anywhere among the libraries and apply to all of them; any other argument
    // starting with a dash is a usage error.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0)
            unregister = true;
        else if (std::strcmp(argv[i], "-s") == 0)
            silent = true;
        else if (argv[i][0] == '-')
            return Usage();
        else
            libraries.push_back(argv[i]);
    }
    if (libraries.empty())
        return Usage();

    fw::ComponentRegistry registry;
    int status = 0;
    // A failure does not stop the loop: each library is tried, and the final status is 1 if any of
    // them failed.
    for (const std::string& library : libraries) {
        std::string error;
        // The registry fills error with the reason when the result is not Ok.
        fw::ComResult r = unregister ? registry.UnregisterServer(library, &error)
                                     : registry.RegisterServer(library, &error);
        if (r != fw::ComResult::Ok) {
            std::fprintf(stderr, "regcomp: could not %s %s: %s\n", unregister ? "unregister" : "register",
                         library.c_str(), error.c_str());
            status = 1;
        } else if (!silent) {
            std::printf("%s %s in %s\n", unregister ? "Unregistered" : "Registered", library.c_str(),
                        registry.StorePath().c_str());
        }
    }
    return status;
}
