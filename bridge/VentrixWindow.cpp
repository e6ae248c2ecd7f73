/*
 * Tells whether Ventrix runs by testing for its window-class marker file beside the store.
 */
#include "bridge/VentrixWindow.h"

#include "framework/core/Paths.h"

namespace VentrixWindow {

std::string MarkerPath(const std::string& storePath) {
    const size_t slash = storePath.rfind('/');
    // A store path without a slash, such as "reg.db", puts the marker under the folder ".".
    const std::string folder = slash == std::string::npos ? "." : storePath.substr(0, slash);
    return fw::Paths::Join(fw::Paths::Join(folder, "Windows"), kWindowClass);
}

bool Exists(const std::string& storePath) {
    return fw::Paths::Exists(MarkerPath(storePath));
}

} // namespace VentrixWindow
