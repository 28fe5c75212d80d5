#pragma once

#include <gtest/gtest.h>

#include "lab/fixed_clock.h"
#include "lab/picture.h"
#include "platform/gl_window.h"
#include "records/render_window.h"
#include "records/settings.h"

// A suite of tests in the lab's 800 x 600 window with a GL context, on the
// fixed clock at 60 frames a second, opened once for the suite; each test
// fails where the window could not be opened.
class LabWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        settings = Settings{};
        settings.width = frameWidth;
        settings.height = frameHeight;
        settings.colorBits = 24;
        settings.fullscreen = false;
        startFixedClock(60);
        opened = openGLWindow({"Ghosttrail lab test", frameWidth, frameHeight, 24, false}, renderWindow.gl);
    }

    static void TearDownTestSuite()
    {
        closeGLWindow(renderWindow.gl);
        stopFixedClock();
    }

    void SetUp() override { ASSERT_EQ(opened, GLWindowStep::None) << "no window with a GL context"; }

    static inline GLWindowStep opened = GLWindowStep::None;
};
