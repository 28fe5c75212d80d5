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

constexpr const char* windowTitle = "Ghosttrail";

// Sets the display mode when fullscreen, makes the window and its context,
// makes the context current and builds the scene. Every failure is shown in a
// message box; false then means the program is to end.
bool openRenderWindow(const char* title, int width, int height, int colorBits, bool fullscreen);
// Takes down whatever of the window exists. Safe with any subset present.
void closeRenderWindow();
