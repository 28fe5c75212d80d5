/*
 * Passes the window and display calls on to the backend, after giving a platform script, where
 * there is one, the chance to make class registration fail, dictate the result of a display change
 * or follow the presented frames.
 */
#include "platform/window.h"

#include "platform/backend.h"
#include "platform/script.h"

bool startWindowSystem() { return backend::startWindowSystem(); }

bool registerWindowClass()
{
    if (PlatformScript* script = platformScript(); script && script->failingStep == GLWindowStep::RegisterClass)
        return false;
    return backend::registerWindowClass();
}

void quitWindowSystem() { backend::quitWindowSystem(); }

bool sizeIsPlausible(int width, int height)
{
    return width > 0 && height > 0 && width <= largestWindowSide && height <= largestWindowSide;
}

DisplayChange changeDisplayMode(int width, int height, int bits)
{
    // A scripted result wins even over an implausible size, and the display is not touched.
    if (PlatformScript* script = platformScript(); script && script->displayChange)
        return *script->displayChange;
    // The Win32 backend casts these to DWORD, where a negative number would become a huge one.
    if (!sizeIsPlausible(width, height) || bits <= 0)
        return DisplayChange::BadMode;
    return backend::changeDisplayMode(width, height, bits);
}

void restoreDisplayMode() { backend::restoreDisplayMode(); }

void swapBuffers(PlatformDeviceContext* deviceContext)
{
    if (PlatformScript* script = platformScript()) {
        // The hook runs before the swap and before the count includes this frame.
        if (script->onPresent)
            script->onPresent();
        ++script->presentedFrames;
    }
    backend::swapBuffers(deviceContext);
}

void getClientSize(PlatformWindow* window, int& width, int& height) { backend::getClientSize(window, width, height); }
