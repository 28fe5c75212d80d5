#pragma once

// Internal to the platform layer: the SDL objects behind its handles, in one
// plain record.

#include <SDL.h>

#include <deque>

#include "platform/messages.h"

struct PlatformWindow {
    SDL_Window* window = nullptr;
    bool fullscreen = false;
};

struct SdlState {
    bool videoReady = false;
    PlatformWindow* window = nullptr;   // the one window of the program, if any
    bool fullscreenModePending = false; // changeDisplayMode succeeded
    SDL_DisplayMode fullscreenMode{};
    bool onWayland = false;             // no moving the pointer: its motion is read instead
    int pointerCount = 0;
    int pointerX = 0;                   // where the pointer is held; on Wayland where its motion counts from
    int pointerY = 0;
    bool pointerHeld = false;           // put there while the window had the focus, and it still has it
    std::deque<WindowMessage> posted;   // messages the program posted itself
};

extern SdlState sdl;
