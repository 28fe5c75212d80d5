#pragma once

// The render window and its OpenGL context, step by step, so that every
// step can fail on its own and be reported on its own.

enum class DisplayChange { Successful, Restart, BadFlags, BadMode, Failed, NotUpdated, BadParam };

struct PixelFormatRequest {
    int colorBits = 0;
    int depthBits = 16;
    bool doubleBuffer = true;
};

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
// Starts the window system first where that has not happened yet.
bool registerWindowClass();
bool unregisterWindowClass();
void quitWindowSystem();

// Switches the display to width x height at colour depth bits (the closest
// depth the display offers). Successful only when the display really runs at
// width x height afterwards; the mode is taken by the next fullscreen window.
DisplayChange changeDisplayMode(int width, int height, int bits);
// Back to the desktop's mode.
void restoreDisplayMode();

// A window whose client area is width x height at the screen's top-left
// corner, or a borderless fullscreen one in the mode set above. The pixel
// format must be known here: the windowing system picks it with the window.
PlatformWindow* createWindow(const char* title, int width, int height, bool fullscreen,
                             const PixelFormatRequest& request);
bool destroyWindow(PlatformWindow* window);

PlatformDeviceContext* getDeviceContext(PlatformWindow* window);
bool releaseDeviceContext(PlatformWindow* window, PlatformDeviceContext* deviceContext);

// Returns a format number above 0, or 0 when none fits the request.
int choosePixelFormat(PlatformDeviceContext* deviceContext, const PixelFormatRequest& request);
bool setPixelFormat(PlatformDeviceContext* deviceContext, int format);

PlatformGLContext* createGLContext(PlatformDeviceContext* deviceContext);
// Both null: no context current.
bool makeGLContextCurrent(PlatformDeviceContext* deviceContext, PlatformGLContext* context);
bool deleteGLContext(PlatformGLContext* context);

// Shows the window, brings it to the foreground and gives it the keyboard focus.
void showWindow(PlatformWindow* window);
void swapBuffers(PlatformDeviceContext* deviceContext);
void getClientSize(PlatformWindow* window, int& width, int& height);
