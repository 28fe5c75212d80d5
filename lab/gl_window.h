#pragma once

#include "platform/window.h"

// Opening a window with a current GL context in one call, in the shape the
// platform is to offer it; the lab switches to the platform's call once it
// has one.

struct GLWindowRequest {
    const char* title;
    int width;
    int height;
    int colorBits;
    bool fullscreen;
};

// The step that failed, None when the window is open and its context current.
enum class GLWindowStep {
    None,
    RegisterClass,
    CreateWindow,
    GetDeviceContext,
    ChoosePixelFormat,
    SetPixelFormat,
    CreateContext,
    MakeCurrent,
};

struct GLWindow {
    PlatformWindow* window = nullptr;
    PlatformDeviceContext* deviceContext = nullptr;
    PlatformGLContext* context = nullptr;
};

// On failure whatever was made is taken down again and `window` left empty.
GLWindowStep openGLWindow(const GLWindowRequest& request, GLWindow& window);
void closeGLWindow(GLWindow& window);
