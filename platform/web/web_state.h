#pragma once

// Internal to the platform layer: the browser backend's state, in one plain
// record. The page's canvas is the window; the page's script (page.js) holds
// what lives on the JavaScript side.

#include <bitset>
#include <deque>

#include "platform/messages.h"

struct PlatformWindow {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

struct WebState {
    bool started = false;
    PlatformWindow* window = nullptr; // the canvas, while the program has a window
    int context = 0;                  // the WebGL context's handle, 0 for none
    bool fullscreenModePending = false;
    bool dialogOpen = false;          // a message box waits for its answer
    int pointerCount = 0;
    int pointerX = 0;                 // last position set, plus the motion since
    int pointerY = 0;
    std::bitset<256> heldKeys;        // virtual-key codes the page has seen go down
    bool leftHeld = false;            // mouse buttons down on the canvas
    bool rightHeld = false;
    std::deque<WindowMessage> events; // from the browser, in order
    std::deque<WindowMessage> posted; // messages the program posted itself
};

extern WebState web;
