#pragma once

#include "platform/window.h"

// The one render window of the program, with its device and rendering
// contexts, fullscreen or windowed.
struct RenderWindow {
    PlatformWindow* window = nullptr;
    PlatformDeviceContext* deviceContext = nullptr;
    PlatformGLContext* renderContext = nullptr;
    bool active = true;
    // Filled when the first window is made, then reused unchanged, so a later
    // window asks for the first colour depth whatever the settings say.
    bool pixelFormatFilled = false;
    PixelFormatRequest pixelFormat;
};

extern RenderWindow renderWindow;
