#include "tests/common/gl_test_context.h"

#include "platform/gl.h"
#include "platform/window.h"

namespace {

struct GLTestWindow {
    PlatformWindow* window = nullptr;
    PlatformDeviceContext* deviceContext = nullptr;
    PlatformGLContext* context = nullptr;
    int width = 0;
    int height = 0;
    std::string error;
};

GLTestWindow test;

bool fail(const char* why)
{
    test.error = why;
    closeGLTestContext();
    test.error = why;
    return false;
}

} // namespace

bool openGLTestContext(int width, int height)
{
    if (test.context && test.width == width && test.height == height)
        return makeGLContextCurrent(test.deviceContext, test.context);
    closeGLTestContext();
    test.error.clear();

    if (!registerWindowClass())
        return fail("no display: cannot start the video system (is DISPLAY set / Xvfb running?)");
    PixelFormatRequest request;
    request.colorBits = 24;
    test.window = createWindow("Ghosttrail test", width, height, false, request);
    if (!test.window)
        return fail("cannot create a window");
    test.deviceContext = getDeviceContext(test.window);
    const int format = choosePixelFormat(test.deviceContext, request);
    if (!format || !setPixelFormat(test.deviceContext, format))
        return fail("no pixel format");
    test.context = createGLContext(test.deviceContext);
    if (!test.context || !makeGLContextCurrent(test.deviceContext, test.context))
        return fail("cannot create or activate an OpenGL context");
    showWindow(test.window);
    test.width = width;
    test.height = height;
    glViewport(0, 0, width, height);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    return true;
}

const std::string& glTestContextError() { return test.error; }

PlatformWindow* glTestWindow() { return test.window; }

void closeGLTestContext()
{
    if (test.context) {
        makeGLContextCurrent(nullptr, nullptr);
        deleteGLContext(test.context);
    }
    if (test.deviceContext)
        releaseDeviceContext(test.window, test.deviceContext);
    if (test.window)
        destroyWindow(test.window);
    test = GLTestWindow{};
}

std::vector<uint8_t> readBackBufferRGB(int x, int y, int width, int height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
