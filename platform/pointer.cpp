#include "platform/pointer.h"

#include <SDL.h>

#include "platform/script.h"
#include "platform/sdl_state.h"

// The test script when it drives the pointer, else null.
static PlatformScript* pointerScript()
{
    PlatformScript* script = platformScript();
    return script && script->scriptPointer ? script : nullptr;
}

int showPointer(bool show)
{
    PlatformScript* script = pointerScript();
    int& count = script ? script->pointerCount : sdl.pointerCount;
    count += show ? 1 : -1;
    if (!script && sdl.videoReady)
        SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return count;
}

void getPointerPosition(int& x, int& y)
{
    if (PlatformScript* script = pointerScript()) {
        x = script->pointerX;
        y = script->pointerY;
        ++script->pointerReads;
        return;
    }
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

void setPointerPosition(int x, int y)
{
    if (PlatformScript* script = pointerScript()) {
        script->pointerX = x;
        script->pointerY = y;
        return;
    }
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
