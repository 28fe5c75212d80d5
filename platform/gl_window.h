#pragma once

#include "platform/window.h"

// windows.h spells two of the steps below as macros of its own; the files
// that see both use the explicit A functions.
#undef CreateWindow
#undef UnregisterClass

// A window with an OpenGL context, opened and closed in one call each. The
// program, its tests and its benchmarks all open their windows this way.
//
// Every GL window is double-buffered, with 16 depth bits and no alpha or
// stencil buffer; an accumulation buffer only where the request asks for one.

struct GLWindowRequest {
    const char* title = "";
    int width = 0;             // of the client area
    int height = 0;
    int colorBits = 24;        // asked of the pixel format
    bool fullscreen = false;   // borderless, in the mode changeDisplayMode set
    int accumulationBits = 0;  // per colour channel; 0 for none
};

// The steps of opening, then those of closing, in the order they run.
enum class GLWindowStep {
    None,
    RegisterClass,
    CreateWindow,
    GetDeviceContext,
    ChoosePixelFormat,
    SetPixelFormat,
    CreateContext,
    MakeCurrent,
    ReleaseCurrent,
    DeleteContext,
    ReleaseDeviceContext,
    DestroyWindow,
    UnregisterClass,
};

struct GLWindow {
    PlatformWindow* window = nullptr;
    PlatformDeviceContext* deviceContext = nullptr;
    PlatformGLContext* context = nullptr;
};

// The teardown steps that reported failure. Each of them still took its
// part down, and the teardown went on.
struct GLWindowTeardown {
    unsigned failedSteps = 0; // bit 1 << step
    bool failed(GLWindowStep step) const { return (failedSteps >> static_cast<unsigned>(step) & 1u) != 0; }
};

// Registers the window class where that has not happened yet, makes the
// window, its device context, pixel format and GL context, makes the context
// current and shows the window, with the keyboard focus. Returns None then,
// or else the step that failed, after closing again what it had made. The
// window given is overwritten: it must hold no open window.
GLWindowStep openGLWindow(const GLWindowRequest& request, GLWindow& window);
// Takes down whatever of the window exists, the window class included, and
// forgets it. Safe with any subset present.
GLWindowTeardown closeGLWindow(GLWindow& window);

// Whether this window system has the step: Win32 has every one; SDL makes the
// window its own drawable and needs no class, so it has no device context to
// get or release, no pixel format to set and no class to unregister.
bool glWindowHasStep(GLWindowStep step);

// Lets the current context's presents return at once instead of waiting for
// the display's refresh (vsync off), where the window system allows it;
// false where it does not. Measurements of GPU work use it.
bool presentWithoutWaiting();
