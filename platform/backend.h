#pragma once

// Internal to the platform layer: what a window-system backend (platform/sdl
// or platform/win32, one per build) provides. The files of platform/ put the
// test script in front of these calls and otherwise pass them on unchanged;
// each call does what the public function of the same name promises.

#include <cstdint>

#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace backend {

bool startWindowSystem();
void quitWindowSystem();
bool registerWindowClass();
bool unregisterWindowClass();

DisplayChange changeDisplayMode(int width, int height, int bits);
// A test script answered the display change in place of the display: the
// next fullscreen window takes the result as if the display had given it.
void assumeDisplayChange(DisplayChange result);
void restoreDisplayMode();

PlatformWindow* createWindow(const char* title, int width, int height, bool fullscreen,
                             const PixelFormatRequest& request);
bool destroyWindow(PlatformWindow* window);
PlatformDeviceContext* getDeviceContext(PlatformWindow* window);
bool releaseDeviceContext(PlatformWindow* window, PlatformDeviceContext* deviceContext);
int choosePixelFormat(PlatformDeviceContext* deviceContext, const PixelFormatRequest& request);
bool setPixelFormat(PlatformDeviceContext* deviceContext, int format);
PlatformGLContext* createGLContext(PlatformDeviceContext* deviceContext);
bool makeGLContextCurrent(PlatformDeviceContext* deviceContext, PlatformGLContext* context);
bool deleteGLContext(PlatformGLContext* context);
void showWindow(PlatformWindow* window);
void swapBuffers(PlatformDeviceContext* deviceContext);
void getClientSize(PlatformWindow* window, int& width, int& height);

// A message the program posted itself (postQuitMessage), before any other.
bool takePostedMessage(WindowMessage& message);
// The window system's next message, without waiting.
bool peekMessage(WindowMessage& message);
void postQuitMessage(int exitCode);

// False when the box cannot be shown at all; answer is then left alone.
bool showMessageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon icon,
                    MessageAnswer& answer);

int showPointer(bool show);
void getPointerPosition(int& x, int& y);
void setPointerPosition(int x, int y);

bool queryPerformanceFrequency(int64_t& ticksPerSecond);
int64_t queryPerformanceCounter();
uint32_t readMillisecondClock();

} // namespace backend
