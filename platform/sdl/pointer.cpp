// SDL2 backend: the mouse pointer of platform/pointer.h.
// Implemented: the show/hide count, reading the pointer on the screen and
// moving it there.
// Missing: warping where the window system forbids it (Wayland); relative
// motion from the point asked for stands in for it.

#include <SDL.h>

#include "platform/backend.h"
#include "platform/sdl/sdl_state.h"

int backend::showPointer(bool show)
{
    sdl.pointerCount += show ? 1 : -1;
    if (sdl.videoReady)
        SDL_ShowCursor(sdl.pointerCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return sdl.pointerCount;
}

void backend::getPointerPosition(int& x, int& y)
{
    if (sdl.pointerRelative) {
        SDL_PumpEvents();
        int dx = 0;
        int dy = 0;
        SDL_GetRelativeMouseState(&dx, &dy);
        sdl.pointerX += dx;
        sdl.pointerY += dy;
        x = sdl.pointerX;
        y = sdl.pointerY;
        return;
    }
    SDL_GetGlobalMouseState(&x, &y);
}

void backend::setPointerPosition(int x, int y)
{
    if (!sdl.videoReady)
        return;
    if (!sdl.pointerRelative) {
        if (SDL_WarpMouseGlobal(x, y) == 0)
            return;
        // The window system refuses to move the pointer (Wayland does): read
        // relative motion from now on, measured from the point asked for.
        SDL_SetRelativeMouseMode(SDL_TRUE);
        sdl.pointerRelative = true;
    }
    SDL_GetRelativeMouseState(nullptr, nullptr);
    sdl.pointerX = x;
    sdl.pointerY = y;
}
