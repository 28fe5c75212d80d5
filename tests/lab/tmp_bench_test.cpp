/*
 * Times three steps of a frame in a GL window: drawing the still scene, pushing into a frame
 * history, and copying the back buffer to a texture. It prints the median of each in milliseconds
 * for three history sizes.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include "lab/accumulation.h"
#include "lab/fixed_clock.h"
#include "lab/frame_history.h"
#include "lab/gl_passes.h"
#include "lab/lab_scene.h"
#include "lab/picture.h"
#include "platform/gl.h"
#include "platform/gl_window.h"
#include "records/render_window.h"
#include "records/settings.h"
TEST(TmpBench, Parts)
{
    settings = Settings{}; settings.width = 800; settings.height = 600; settings.colorBits = 24; settings.fullscreen = false;
    startFixedClock(60);
    ASSERT_EQ(openGLWindow({"b", 800, 600, 24, false}, renderWindow.gl), GLWindowStep::None);
    {
    // The inner block ends the scene's life before closeGLWindow, while the context still exists.
    LabScene lab; ASSERT_TRUE(lab.build(BlurState{}, 0.0f, 60));
    const double speeds[3] = {0, 0, 20};
    Motion m = motionAfter(speeds, 10);
    unsigned tex = passTexture(800, 600, 0x8058, 0x1401);
    for (int K : {4, 15, 30}) {
        // K = 15 asks for 0.25 seconds and 16 frames.
        FrameHistory h; ASSERT_EQ(h.create(K / 60.0, K + 1), "");
        std::vector<double> sharp, push, copy;
        for (int i = 0; i < 150; ++i) {
            auto b = std::chrono::steady_clock::now();
            lab.drawStill(anglesAt(m, i / 60.0));
            double s = secondsToFinish(b);
            b = std::chrono::steady_clock::now();
            h.push(1 / 60.0);
            double p = secondsToFinish(b);
            b = std::chrono::steady_clock::now();
            // The copy has to come before present, since a buffer swap may leave the back buffer
            // undefined.
            copyBackBufferInto(tex, 800, 600);
            double c = secondsToFinish(b);
            lab.present();
            // Frames 0 to 50 are warm-up, so 99 samples remain and index 49 is their exact middle.
            if (i > 50) { sharp.push_back(s); push.push_back(p); copy.push_back(c); }
        }
        auto med = [](std::vector<double> v) { std::sort(v.begin(), v.end()); return 1e3 * v[v.size() / 2]; };
        std::printf("K %d: sharp %.2f push %.2f copy %.2f ms\n", K, med(sharp), med(push), med(copy));
    }
    }
    closeGLWindow(renderWindow.gl);
}
