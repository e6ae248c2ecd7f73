#include "framework/core/StandinMark.h"

#include <dlfcn.h>

namespace fw {

bool IsStandinLibrary(void* handle) {
    return handle && dlsym(handle, kStandinSymbol) != nullptr;
}

std::string MarkedStatus(const std::string& status, bool standin) {
    return standin ? status + kStandinMark : status;
}

} // namespace fw
