// SDL2 backend: the mouse pointer of platform/pointer.h.
// Implemented: the show/hide count, reading the pointer on the screen and
// moving it there; on Wayland, where no client may move it, a pointer
// locked over the window whose motion stands in (wayland_pointer.cpp).
// Missing: moving the pointer on Wayland, and reading it there while the
// compositor has not locked it (the window lacks the focus).

#include <SDL.h>

#include "platform/backend.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/wayland.h"

int backend::showPointer(bool show)
{
    sdl.pointerCount += show ? 1 : -1;
    if (sdl.videoReady)
        SDL_ShowCursor(sdl.pointerCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return sdl.pointerCount;
}

void backend::getPointerPosition(int& x, int& y)
{
    if (!sdl.onWayland) {
        SDL_GetGlobalMouseState(&x, &y);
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
    if (!sdl.videoReady)
        return;
    if (!sdl.onWayland) {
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
    sdl.pointerX = x;
    sdl.pointerY = y;
}
