#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// Tests that switch the display mode must never do it to a user's screen:
// they run only on the private one that tests/on_private_screen.sh starts
// (ctest runs every test program through it). Use as
// ASSERT_TRUE(onPrivateScreen()) before anything opens a window.
inline ::testing::AssertionResult onPrivateScreen()
{
    const char* privateScreen = std::getenv("GHOSTTRAIL_PRIVATE_SCREEN");
    const char* display = std::getenv("DISPLAY");
    if (privateScreen && display && std::strcmp(privateScreen, display) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "this test switches the display mode, so it runs only on a private Xvfb screen: run it through ctest, "
              "or under tests/on_private_screen.sh";
}
