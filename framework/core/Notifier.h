#pragma once

#include "framework/core/Process.h"

#include <string>

namespace fw {

// The operating system's notification program, which hands a message to a destination.
inline constexpr const char* kNotifierProgram = "notify-send";

// Starts it with the destination and the text each as one argument ("--" keeps a destination that
// begins with "-" from being read as an option) and leaves it to itself: delivery is its business.
Process::Result StartNotifier(const std::string& destination, const std::string& text);

} // namespace fw
