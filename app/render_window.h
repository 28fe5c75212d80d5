#pragma once

#include <memory>

#include "platform/message_box.h"
#include "records/render_window.h"
#include "scene/scene.h"

// The scene of the open window, or null while no window is open.
extern std::unique_ptr<Scene> scene;

constexpr const char* windowTitle = "Ghosttrail";

// Sets the display mode when fullscreen, makes the window and its context,
// makes the context current and builds the scene. Every failure is shown in a
// message box; false then means the program is to end.
bool openRenderWindow(const char* title, int width, int height, int colorBits, bool fullscreen);
// Takes down whatever of the window exists. Safe with any subset present.
void closeRenderWindow();

// The message box that reports a failed step of opening or closing the window.
struct WindowStepMessage {
    const char* text;
    const char* caption;
    MessageIcon icon;
};
WindowStepMessage windowStepMessage(GLWindowStep step);
