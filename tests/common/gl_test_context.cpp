/*
 * Opens one OpenGL window at a time for tests, keeping its handles, size and error text in a
 * single record that opening fills and closing resets.
 */
#include "tests/common/gl_test_context.h"

#include "platform/gl.h"

namespace {

struct GLTestWindow {
    GLWindow gl;
    int width = 0;
    int height = 0;
    std::string error;
};

GLTestWindow test;

} // namespace

bool openGLTestContext(int width, int height)
{
    // A reused window keeps whatever GL state the previous test left, since the viewport and
    // buffer selection below are skipped.
    if (test.gl.context && test.width == width && test.height == height)
        return true;
    closeGLTestContext();

    const GLWindowStep failed = openGLWindow({"Ghosttrail test", width, height, 24, false}, test.gl);
    if (failed == GLWindowStep::RegisterClass) {
        test.error = "no display: cannot start the video system (is DISPLAY set / Xvfb running?)";
        return false;
    }
    if (failed != GLWindowStep::None) {
        test.error = "cannot open the window: step " + std::to_string(static_cast<int>(failed)) +
                     " of platform/gl_window.h failed";
        return false;
    }
    test.width = width;
    test.height = height;
    glViewport(0, 0, width, height);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    return true;
}

const std::string& glTestContextError() { return test.error; }

const GLWindow& glTestWindow() { return test.gl; }

void closeGLTestContext()
{
    closeGLWindow(test.gl);
    // This empties the error text too, so a message must be read before the next close.
    test = GLTestWindow{};
}

std::vector<uint8_t> readBackBufferRGB(int x, int y, int width, int height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // With the default alignment of 4, two rows of 5 pixels would take 16 + 15 = 31 bytes and
    // overrun the 30 allocated.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
