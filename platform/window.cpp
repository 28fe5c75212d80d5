#include "platform/window.h"

#include "platform/backend.h"
#include "platform/script.h"

static bool sizeIsPlausible(int width, int height)
{
    return width > 0 && height > 0 && width <= largestWindowSide && height <= largestWindowSide;
}

static bool stepFails(WindowStep step)
{
    PlatformScript* script = platformScript();
    return script && script->failingStep == step;
}

bool startWindowSystem() { return backend::startWindowSystem(); }

bool registerWindowClass()
{
    if (stepFails(WindowStep::RegisterClass))
        return false;
    return backend::registerWindowClass();
}

// A teardown step always takes its object down; a scripted failure only
// changes what it reports.
bool unregisterWindowClass()
{
    const bool unregistered = backend::unregisterWindowClass();
    return unregistered && !stepFails(WindowStep::UnregisterClass);
}

void quitWindowSystem() { backend::quitWindowSystem(); }

DisplayChange changeDisplayMode(int width, int height, int bits)
{
    if (PlatformScript* script = platformScript(); script && script->scriptDisplayChange) {
        backend::assumeDisplayChange(script->displayChangeResult);
        return script->displayChangeResult;
    }
    if (!sizeIsPlausible(width, height) || bits <= 0)
        return DisplayChange::BadMode;
    return backend::changeDisplayMode(width, height, bits);
}

void restoreDisplayMode() { backend::restoreDisplayMode(); }

PlatformWindow* createWindow(const char* title, int width, int height, bool fullscreen,
                             const PixelFormatRequest& request)
{
    if (stepFails(WindowStep::CreateWindow) || !sizeIsPlausible(width, height))
        return nullptr;
    PlatformWindow* window = backend::createWindow(title, width, height, fullscreen, request);
    if (PlatformScript* script = platformScript(); script && window)
        script->createdWindows.push_back({width, height, fullscreen});
    return window;
}

bool destroyWindow(PlatformWindow* window)
{
    const bool destroyed = backend::destroyWindow(window);
    return destroyed && !stepFails(WindowStep::DestroyWindow);
}

PlatformDeviceContext* getDeviceContext(PlatformWindow* window)
{
    if (stepFails(WindowStep::GetDeviceContext))
        return nullptr;
    return backend::getDeviceContext(window);
}

bool releaseDeviceContext(PlatformWindow* window, PlatformDeviceContext* deviceContext)
{
    const bool released = backend::releaseDeviceContext(window, deviceContext);
    return released && !stepFails(WindowStep::ReleaseDeviceContext);
}

int choosePixelFormat(PlatformDeviceContext* deviceContext, const PixelFormatRequest& request)
{
    if (stepFails(WindowStep::ChoosePixelFormat))
        return 0;
    return backend::choosePixelFormat(deviceContext, request);
}

bool setPixelFormat(PlatformDeviceContext* deviceContext, int format)
{
    if (stepFails(WindowStep::SetPixelFormat))
        return false;
    return backend::setPixelFormat(deviceContext, format);
}

PlatformGLContext* createGLContext(PlatformDeviceContext* deviceContext)
{
    if (stepFails(WindowStep::CreateContext))
        return nullptr;
    return backend::createGLContext(deviceContext);
}

bool makeGLContextCurrent(PlatformDeviceContext* deviceContext, PlatformGLContext* context)
{
    if (!context) {
        const bool released = backend::makeGLContextCurrent(nullptr, nullptr);
        return released && !stepFails(WindowStep::ReleaseCurrent);
    }
    if (stepFails(WindowStep::MakeCurrent))
        return false;
    return backend::makeGLContextCurrent(deviceContext, context);
}

bool deleteGLContext(PlatformGLContext* context)
{
    const bool deleted = backend::deleteGLContext(context);
    return deleted && !stepFails(WindowStep::DeleteContext);
}

void showWindow(PlatformWindow* window) { backend::showWindow(window); }

void swapBuffers(PlatformDeviceContext* deviceContext)
{
    if (PlatformScript* script = platformScript()) {
        if (script->onPresent)
            script->onPresent();
        ++script->presentedFrames;
    }
    backend::swapBuffers(deviceContext);
}

void getClientSize(PlatformWindow* window, int& width, int& height) { backend::getClientSize(window, width, height); }
