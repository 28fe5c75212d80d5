// Browser backend: the window system, display modes and GL windows of
// platform/window.h and platform/gl_window.h.
// Implemented: the page as the window system (it needs WebGL), one window
// at a time as a canvas of the requested size with a WebGL context of its
// own under Emscripten's fixed-function emulation, fullscreen as the page's
// fullscreen, buffer swaps as waiting for the browser's next frame.
// Missing: display modes (the browser scales the canvas to the screen),
// presenting without waiting for the browser's frame, a window class,
// device context and pixel format (the canvas is its own drawable and
// takes its format with the context), more than one window.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/web/gl_fixes.h"
#include "platform/web/web_state.h"

EM_JS(int, pageHasWebGL, (), { return Module.ghosttrail.hasWebGL() ? 1 : 0; });
EM_JS(void, makeCanvas, (int width, int height, const char* title),
      { Module.ghosttrail.makeCanvas(width, height, UTF8ToString(title)); });
EM_JS(void, removeCanvas, (), { Module.ghosttrail.removeCanvas(); });
EM_JS(int, createCanvasContext, (), { return Module.ghosttrail.createContext(); });
EM_JS(void, setPageFullscreen, (int fullscreen), { Module.ghosttrail.setFullscreen(fullscreen !== 0); });
EM_ASYNC_JS(void, waitForNextFrame, (), { await Module.ghosttrail.nextFrame(); });

// Registers the keyboard and mouse (messages.cpp).
void listenToPage();
// Registers the mouse buttons on the canvas just made (messages.cpp).
void listenToCanvas();

static PlatformDeviceContext* asDeviceContext(PlatformWindow* window)
{
    return reinterpret_cast<PlatformDeviceContext*>(window);
}

bool backend::startWindowSystem()
{
    if (web.started)
        return true;
    if (!pageHasWebGL()) {
        std::fprintf(stderr, "Ghosttrail needs a browser with WebGL, and this one has none (or has it turned off).\n");
        return false;
    }
    listenToPage();
    web.started = true;
    return true;
}

bool backend::registerWindowClass() { return backend::startWindowSystem(); }

void backend::quitWindowSystem() { web.started = false; }

// The page's fullscreen shows the canvas at any size; it is asked for
// with the window.
DisplayChange backend::changeDisplayMode(int, int, int)
{
    web.fullscreenModePending = web.started;
    return web.started ? DisplayChange::Successful : DisplayChange::Failed;
}

void backend::restoreDisplayMode()
{
    web.fullscreenModePending = false;
    setPageFullscreen(0);
}

static bool createWindow(const GLWindowRequest& request, GLWindow& window)
{
    if (!web.started || web.window || (request.fullscreen && !web.fullscreenModePending))
        return false;
    makeCanvas(request.width, request.height, request.title);
    listenToCanvas();
    if (request.fullscreen)
        setPageFullscreen(1);
    web.window = new PlatformWindow{request.width, request.height, request.fullscreen};
    window.window = web.window;
    window.deviceContext = asDeviceContext(web.window);
    return true;
}

static bool choosePixelFormat(const GLWindowRequest& request, GLWindow&) { return request.colorBits > 0; }

static bool createContext(const GLWindowRequest&, GLWindow& window)
{
    web.context = createCanvasContext();
    if (web.context == 0)
        return false;
    emscripten_webgl_make_context_current(0);
    window.context = reinterpret_cast<PlatformGLContext*>(static_cast<intptr_t>(web.context));
    return true;
}

static bool makeCurrent(const GLWindowRequest&, GLWindow& window)
{
    const auto handle = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(window.context));
    return emscripten_webgl_make_context_current(handle) == EMSCRIPTEN_RESULT_SUCCESS;
}

static bool releaseCurrent(GLWindow&) { return emscripten_webgl_make_context_current(0) == EMSCRIPTEN_RESULT_SUCCESS; }

static bool deleteContext(GLWindow& window)
{
    const auto handle = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(window.context));
    web.context = 0;
    return emscripten_webgl_destroy_context(handle) == EMSCRIPTEN_RESULT_SUCCESS;
}

static bool destroyWindow(GLWindow& window)
{
    if (window.window != web.window)
        return false;
    removeCanvas();
    delete web.window;
    web.window = nullptr;
    return true;
}

static constexpr backend::OpeningStep opening[] = {
    {GLWindowStep::CreateWindow, createWindow},
    {GLWindowStep::ChoosePixelFormat, choosePixelFormat},
    {GLWindowStep::CreateContext, createContext},
    {GLWindowStep::MakeCurrent, makeCurrent},
};
const std::span<const backend::OpeningStep> backend::openingSteps = opening;

static constexpr backend::ClosingStep closing[] = {
    {GLWindowStep::ReleaseCurrent, releaseCurrent},
    {GLWindowStep::DeleteContext, deleteContext},
    {GLWindowStep::DestroyWindow, destroyWindow},
};
const std::span<const backend::ClosingStep> backend::closingSteps = closing;

void backend::showWindow(PlatformWindow*) { EM_ASM({ Module.ghosttrail.focusCanvas(); }); }

// The browser shows what was drawn once the page's script gives way; the
// program goes on at the browser's next frame.
void backend::swapBuffers(PlatformDeviceContext* deviceContext)
{
    if (!deviceContext)
        return;
    webFlush();
    waitForNextFrame();
}

// The page presents at the browser's own rate; nothing lets it present
// sooner.
bool backend::presentWithoutWaiting() { return false; }

void backend::getClientSize(PlatformWindow* window, int& width, int& height)
{
    width = window ? window->width : 0;
    height = window ? window->height : 0;
}
