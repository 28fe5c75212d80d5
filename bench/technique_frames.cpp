// The frame cost of each blur technique as the program draws it: the
// shipped model in an 800 x 600 window at the start's controls, the blur
// texture updated in every frame. The same source is built for the Linux
// program and for the browser page, so that bench/web_vs_native.py sets the
// two side by side in one run. Each frame is timed from the start of
// drawFrame to the end of a glFinish (in the page a read-back of one pixel,
// which waits for the browser's GPU process); presenting it (in the page,
// waiting for the browser's next frame) falls outside the span.
//
// Prints the renderer, then one line a technique:
//   technique <mode> <median ms> <10th percentile ms> <90th percentile ms> <frames>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <vector>

#include "app/render_window.h"
#include "platform/gl.h"
#include "platform/pointer.h"
#include "platform/window.h"
#include "records/blur_state.h"
#include "records/error_flag.h"
#include "records/key_table.h"
#include "records/settings.h"

namespace {

constexpr int warmUpFrames = 30;
constexpr int timedFrames = 200;

double percentile(std::vector<double> values, double share)
{
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

double frameMilliseconds()
{
    const auto start = std::chrono::steady_clock::now();
    scene->drawFrame();
    glFinish();
    const auto end = std::chrono::steady_clock::now();
    swapBuffers(renderWindow.gl.deviceContext);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

int main()
{
#ifdef GHOSTTRAIL_SOURCE_DIR
    std::error_code error;
    std::filesystem::current_path(GHOSTTRAIL_SOURCE_DIR, error);
    if (error) {
        std::fprintf(stderr, "cannot change to %s: %s\n", GHOSTTRAIL_SOURCE_DIR, error.message().c_str());
        return 1;
    }
#endif
    // The pointer stays put, so the camera does not turn.
    HandSetPointer pointer;
    handInPointer(&pointer);
    settings = Settings{};
    settings.width = 800;
    settings.height = 600;
    settings.colorBits = 32;
    if (!startWindowSystem() || !openRenderWindow(windowTitle, 800, 600, 32, false))
        return 1;
    std::printf("renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    for (const BlurMode mode : {BlurMode::Texture, BlurMode::TextureWithModel, BlurMode::MultiPass}) {
        keyTable = KeyTable{};
        blurState = BlurState{};
        blurState.mode = mode;
        scene->blurFps = std::numeric_limits<float>::max();
        for (int frame = 0; frame < warmUpFrames; ++frame)
            frameMilliseconds();
        std::vector<double> times;
        for (int frame = 0; frame < timedFrames; ++frame)
            times.push_back(frameMilliseconds());
        std::printf("technique %d %.3f %.3f %.3f %d\n", static_cast<int>(mode), percentile(times, 0.5),
                    percentile(times, 0.1), percentile(times, 0.9), timedFrames);
        std::fflush(stdout);
    }
    scene.reset();
    closeRenderWindow();
    quitWindowSystem();
    return 0;
}
