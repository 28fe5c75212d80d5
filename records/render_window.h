#pragma once

#include "platform/gl_window.h"

// The one render window of the program, with its device and rendering
// contexts, fullscreen or windowed.
struct RenderWindow {
    GLWindow gl;
    bool active = true;
    // Filled when the first window is made, then reused unchanged, so a later
    // window asks for the first colour depth whatever the settings say.
    bool pixelFormatFilled = false;
    int pixelFormatColorBits = 0;
};

extern RenderWindow renderWindow;
