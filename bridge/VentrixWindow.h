#pragma once

#include <string>

// Whether the Ventrix measuring software runs: a desktop program here announces its main window
// by a file named after the window's class in the "Windows" folder beside the registration store
// while it runs; the Ventrix window class is "DunmorefieldIncVentrixWndClass".
namespace VentrixWindow {

inline constexpr char kWindowClass[] = "DunmorefieldIncVentrixWndClass";

std::string MarkerPath(const std::string& storePath);
bool Exists(const std::string& storePath);

} // namespace VentrixWindow
