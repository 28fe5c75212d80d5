/*
 * Brings up a window with a GL context in a fixed order: class, window, device context, pixel
 * format, context. Every handle goes into the caller's GLWindow as soon as it is made, so a
 * failing step can pass the half-filled struct to closeGLWindow, which takes down only what is
 * there, in reverse order.
 */
#include "lab/gl_window.h"

namespace {

GLWindowStep failAt(GLWindowStep step, GLWindow& window)
{
    closeGLWindow(window);
    return step;
}

} // namespace

GLWindowStep openGLWindow(const GLWindowRequest& request, GLWindow& window)
{
    // Overwrites the handles without closing them, so a window still open in `window` has to be
    // closed first.
    window = GLWindow{};
    if (!registerWindowClass())
        return GLWindowStep::RegisterClass;
    PixelFormatRequest format;
    format.colorBits = request.colorBits;
    window.window = createWindow(request.title, request.width, request.height, request.fullscreen, format);
    if (!window.window)
        return failAt(GLWindowStep::CreateWindow, window);
    window.deviceContext = getDeviceContext(window.window);
    if (!window.deviceContext)
        return failAt(GLWindowStep::GetDeviceContext, window);
    const int formatNumber = choosePixelFormat(window.deviceContext, format);
    if (formatNumber == 0)
        return failAt(GLWindowStep::ChoosePixelFormat, window);
    // The context takes its pixel format from the device context, so this has to come before
    // createGLContext.
    if (!setPixelFormat(window.deviceContext, formatNumber))
        return failAt(GLWindowStep::SetPixelFormat, window);
    window.context = createGLContext(window.deviceContext);
    if (!window.context)
        return failAt(GLWindowStep::CreateContext, window);
    if (!makeGLContextCurrent(window.deviceContext, window.context))
        return failAt(GLWindowStep::MakeCurrent, window);
    showWindow(window.window);
    return GLWindowStep::None;
}

void closeGLWindow(GLWindow& window)
{
    // The context is made not current before it is deleted, and the device context is released
    // while its window still exists.
    if (window.context) {
        makeGLContextCurrent(nullptr, nullptr);
        deleteGLContext(window.context);
    }
    if (window.deviceContext)
        releaseDeviceContext(window.window, window.deviceContext);
    if (window.window)
        destroyWindow(window.window);
    window = GLWindow{};
}
