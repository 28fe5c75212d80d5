/*
 * Keeps one window, GL context and scene in globals shared by the benchmarks, with a non-null
 * scene meaning that all are open. frameWindowOpen has to succeed before a frame is drawn, since
 * presentSceneFrame uses the scene unchecked. If either opening step fails, everything is closed,
 * so the next call starts afresh.
 */
#include "bench/frame_window.h"

#include <memory>

#include "app/render_window.h"
#include "platform/gl.h"
#include "platform/gl_window.h"
#include "platform/pointer.h"
#include "records/error_flag.h"
#include "records/settings.h"

bool openWindowAndContext()
{
    renderWindow.pixelFormatColorBits = settings.colorBits;
    renderWindow.pixelFormatFilled = true;
    const GLWindowRequest request{windowTitle, settings.width, settings.height, settings.colorBits, false};
    if (openGLWindow(request, renderWindow.gl) != GLWindowStep::None)
        return false;
    showPointer(false);
    return true;
}

bool buildScene()
{
    // Cleared first, because a flag left set earlier would make a good scene count as failed.
    errorFlag = false;
    scene = std::make_unique<Scene>();
    if (!errorFlag)
        return true;
    scene.reset();
    return false;
}

void closeWindow()
{
    // The scene goes while the context it was built in still exists.
    scene.reset();
    closeRenderWindow();
}

bool frameWindowOpen(benchmark::State& state)
{
    if (scene)
        return true;
    if (openWindowAndContext() && buildScene()) {
        // Frames are timed as the GPU draws them, not as the display shows them.
        presentWithoutWaiting();
        return true;
    }
    closeWindow();
    state.SkipWithError("cannot open the window or build the scene");
    return false;
}

void present() { swapBuffers(renderWindow.gl.deviceContext); }

void presentSceneFrame()
{
    scene->drawFrame();
    present();
}

std::vector<uint8_t> backBufferPixels()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height) * 3);
    // GL's default alignment of 4 would pad an 801-pixel row from 2403 to 2404 bytes and overrun
    // the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, settings.width, settings.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
