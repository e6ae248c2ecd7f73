#pragma once

#include <string>

namespace fw {

// The program's string table: user texts addressed by their number. An unknown id gives "".
std::string LoadString(unsigned id);
// True when the table holds a text for this id.
bool HasString(unsigned id);

} // namespace fw
