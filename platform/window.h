#pragma once

// The window system, the display mode and presenting frames. The window and
// its OpenGL context are opened and closed in platform/gl_window.h.

enum class DisplayChange { Successful, Restart, BadFlags, BadMode, Failed, NotUpdated, BadParam };

// Largest side of a window, at creation and when it is resized: beyond it a
// window would need gigabytes of frame buffer, and such a request is a fault
// in the settings.
constexpr int largestWindowSide = 16384;

struct PlatformWindow;
struct PlatformDeviceContext;
struct PlatformGLContext;

// Starts the window system, once; it keeps running until quitWindowSystem,
// once the program is done with windows. Only a display a user sees counts:
// without one (no X or Wayland server, or a video driver that draws
// nowhere) it writes one line naming what is missing to standard error and
// returns false.
bool startWindowSystem();
// Registers the window class, starting the window system first where that
// has not happened yet. Registering again while registered does nothing.
bool registerWindowClass();
void quitWindowSystem();

// Switches the display to width x height at colour depth bits (the closest
// depth the display offers). Successful only when the display really runs at
// width x height afterwards; the mode is taken by the next fullscreen window.
DisplayChange changeDisplayMode(int width, int height, int bits);
// Back to the desktop's mode.
void restoreDisplayMode();

void swapBuffers(PlatformDeviceContext* deviceContext);
void getClientSize(PlatformWindow* window, int& width, int& height);
