#pragma once

#include <string>

namespace testing_support {

// Points HOME and every XDG_* variable at a fresh temporary folder, so no test touches the real
// home folder; the folder is removed when the process ends.
void UseFreshHome();
std::string FreshHome();

// A new empty folder below the test home.
std::string MakeTempFolder(const std::string& prefix = "t");

} // namespace testing_support
