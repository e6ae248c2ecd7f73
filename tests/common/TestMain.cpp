/*
 * Runs every test in a fresh home, with printers, mail and notices hidden.
 */
#include "tests/common/MachineServices.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing_support::UseFreshHome();
    testing_support::HideMachineServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
