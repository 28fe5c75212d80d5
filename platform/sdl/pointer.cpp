// SDL2 backend: the mouse pointer of platform/pointer.h.
// Implemented: the show/hide count, reading the pointer on the screen and
// moving it there; on Wayland, where no client may move it, a pointer
// locked over the window whose motion stands in (wayland_pointer.cpp).
// The pointer is the mouse look's only while the window has the keyboard
// focus: otherwise it is the desktop's, never moved, its motion not
// counted, and shown over the window.
// Missing: moving the pointer on Wayland, and reading it there while the
// compositor has not locked it (the window lacks the focus).

#include <SDL.h>

#include "platform/backend.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/wayland.h"

static bool windowHasFocus()
{
    return sdl.window && (SDL_GetWindowFlags(sdl.window->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// Hidden as the count asks, and only while the window has the focus: the
// pointer over a window another program's input goes to must show.
static void showAsCounted(bool focused)
{
    if (sdl.videoReady)
        SDL_ShowCursor(sdl.pointerCount >= 0 || !focused ? SDL_ENABLE : SDL_DISABLE);
}

int backend::showPointer(bool show)
{
    sdl.pointerCount += show ? 1 : -1;
    showAsCounted(windowHasFocus());
    return sdl.pointerCount;
}

void backend::getPointerPosition(int& x, int& y)
{
    const bool focused = windowHasFocus();
    showAsCounted(focused);
    if (!sdl.onWayland) {
        // Without the focus the pointer reads as the point it is held at,
        // so the mouse turns nothing. With the focus back it is put there
        // first: its motion counts from that point, not from wherever the
        // desktop left it.
        x = sdl.pointerX;
        y = sdl.pointerY;
        if (focused && sdl.pointerHeld)
            SDL_GetGlobalMouseState(&x, &y);
        else if (focused)
            SDL_WarpMouseGlobal(x, y);
        sdl.pointerHeld = focused;
        return;
    }
    int dx = 0;
    int dy = 0;
    readWaylandPointerMotion(dx, dy);
    sdl.pointerX += dx;
    sdl.pointerY += dy;
    x = sdl.pointerX;
    y = sdl.pointerY;
}

void backend::setPointerPosition(int x, int y)
{
    sdl.pointerX = x;
    sdl.pointerY = y;
    if (!sdl.videoReady)
        return;
    if (!sdl.onWayland) {
        sdl.pointerHeld = windowHasFocus();
        if (sdl.pointerHeld)
            SDL_WarpMouseGlobal(x, y);
        return;
    }
    // The next reading is the point asked for plus the motion since: the
    // motion until now is spent.
    if (sdl.window && lockWaylandPointer(sdl.window->window)) {
        int dx = 0;
        int dy = 0;
        readWaylandPointerMotion(dx, dy);
    }
}
