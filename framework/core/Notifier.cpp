#include "framework/core/Notifier.h"

namespace fw {

Process::Result StartNotifier(const std::string& destination, const std::string& text) {
    return Process::Run({kNotifierProgram, "--", destination, text});
}

} // namespace fw
