// The Win32 window's tests run with the one application object, as the
// window does.
#include <gtest/gtest.h>

#include "tapplication.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TApplication application;
    return RUN_ALL_TESTS();
}
