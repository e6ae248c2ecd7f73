#pragma once

#include <string>

// How a key typed into a grid cell of the offsets and deflections dialogs changes its text:
// backspace removes the last character, digits are appended, a minus sign only into an empty cell
// (or right after the exponent's "E"), one decimal point and, where exponents are allowed, one "E".
// Other keys leave the text as it is.
namespace GridCellEdit {

constexpr char kBackspace = 8;

std::string KeyPress(const std::string& text, char key, bool allowExponent);

} // namespace GridCellEdit
