#include "platform/window.h"

#include <gtest/gtest.h>

#include "platform/gl.h"
#include "platform/messages.h"
#include "tests/common/gl_test_context.h"
#include "tests/common/hang_watchdog.h"

// Last: Xlib's macros (None, Bool) would break the names above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// The X window behind the test's GL window.
Window xWindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

// Another client's view of the window: its connection of its own, as a
// window manager or xdotool has.
class OtherClient {
public:
    OtherClient() : display(XOpenDisplay(nullptr)) {}
    ~OtherClient()
    {
        if (display)
            XCloseDisplay(display);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    void resize(Window window, unsigned width, unsigned height)
    {
        XResizeWindow(display, window, width, height);
        XSync(display, False);
    }
    void size(Window window, unsigned& width, unsigned& height)
    {
        Window root = 0;
        int x = 0;
        int y = 0;
        unsigned border = 0;
        unsigned depth = 0;
        XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
    }

    Display* display;
};

// A window grown from outside past the largest side (xdotool windowsize ID
// 32767 32767) is held at it: Mesa's software rasterizer would otherwise
// take the whole size for its buffers at the next frame and crash.
TEST(Window, GrownFromOutsideStaysWithinTheLargestSide)
{
    ASSERT_TRUE(openGLTestContext(64, 48)) << glTestContextError();
    const Window window = xWindowOf(SDL_GL_GetCurrentWindow());
    ASSERT_NE(window, 0u) << SDL_GetError();
    OtherClient other;
    ASSERT_NE(other.display, nullptr);

    other.resize(window, 32767, 32767);
    WindowMessage message;
    {
        const HangWatchdog watchdog("waiting for the size message");
        while (!peekMessage(message) || message.kind != MessageKind::Size) {
        }
    }
    EXPECT_LE(message.width, largestWindowSide);
    EXPECT_LE(message.height, largestWindowSide);

    // What the program does on a new size, and frames after it: Mesa takes
    // the new size at the frame after a swap (the second one here, with
    // about 2 GB of buffers at the largest side).
    glViewport(0, 0, message.width, message.height);
    for (int frame = 0; frame < 2; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        swapBuffers(glTestWindow().deviceContext);
    }
    glFinish();

    unsigned width = 0;
    unsigned height = 0;
    other.size(window, width, height);
    EXPECT_LE(width, unsigned{largestWindowSide});
    EXPECT_LE(height, unsigned{largestWindowSide});
    closeGLTestContext();
}

} // namespace
