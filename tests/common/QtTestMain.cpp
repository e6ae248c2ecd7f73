#include "framework/qt/GuardedApplication.h"
#include "tests/common/TestHome.h"

#include <cstdlib>
#include <gtest/gtest.h>

// fontconfig keeps a few hundred bytes of its first reading for the whole process, and may not free
// them when its configuration is read on the start-up thread while the tests already ask for fonts;
// that is fontconfig's, not a leak of the program's. The tests that start the program say the same.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    testing_support::UseFreshHome();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The program's own application object, so the tests meet events as the program does.
    fw::qt::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
