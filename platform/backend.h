#pragma once

// Internal to the platform layer: what a window-system backend (platform/sdl
// or platform/win32, one per build) provides. The files of platform/ put the
// test script in front of these calls; each call does what the public
// function of the same name promises.

#include <cstdint>
#include <span>

#include "platform/gl_window.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/window.h"

// Shared by the files of platform/: whether a window or display mode of
// this size is worth asking the window system for.
bool sizeIsPlausible(int width, int height);

namespace backend {

bool startWindowSystem();
void quitWindowSystem();
bool registerWindowClass();

DisplayChange changeDisplayMode(int width, int height, int bits);
void restoreDisplayMode();

// The steps of openGLWindow after the class is registered, in order, as this
// window system has them: each makes its part of the window, false when it
// could not.
struct OpeningStep {
    GLWindowStep step;
    bool (*open)(const GLWindowRequest& request, GLWindow& window);
};
extern const std::span<const OpeningStep> openingSteps;
// The steps of closeGLWindow, in order; each takes its part down and says
// whether the window system reported success. closeGLWindow runs a step
// only while its part exists (the class always).
struct ClosingStep {
    GLWindowStep step;
    bool (*close)(GLWindow& window);
};
extern const std::span<const ClosingStep> closingSteps;
// Shows the window, brings it to the foreground and gives it the keyboard focus.
void showWindow(PlatformWindow* window);

void swapBuffers(PlatformDeviceContext* deviceContext);
bool presentWithoutWaiting();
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
