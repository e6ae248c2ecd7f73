#include "framework/qt/GuardedApplication.h"
#include "tests/common/MachineServices.h"
#include "tests/common/TestHome.h"

#include <cstdlib>
#include <gtest/gtest.h>

// The system libraries' memory that lives to the end of the process (fontconfig's first reading, Qt's
// D-Bus thread) is named to the leak check by the application object, as for the program itself.
int main(int argc, char** argv) {
    testing_support::UseFreshHome();
    testing_support::HideMachineServices();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The program's own application object, so the tests meet events as the program does.
    fw::qt::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
