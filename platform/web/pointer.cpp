// Browser backend: the mouse pointer of platform/pointer.h.
// Implemented: the show/hide count (the canvas hides the pointer while it
// is below 0), and the pointer's position as the point last set plus the
// motion since, which is what turns the camera. A click on the canvas locks
// the pointer to it, so the motion goes on past the page's edges.
// Missing: moving the pointer; no page may.

#include <emscripten.h>

#include "platform/backend.h"
#include "platform/web/web_state.h"

EM_JS(void, showPagePointer, (int shown), { Module.ghosttrail.showPointer(shown !== 0); });

int backend::showPointer(bool show)
{
    web.pointerCount += show ? 1 : -1;
    showPagePointer(web.pointerCount >= 0);
    return web.pointerCount;
}

void backend::getPointerPosition(int& x, int& y)
{
    x = web.pointerX;
    y = web.pointerY;
}

void backend::setPointerPosition(int x, int y)
{
    web.pointerX = x;
    web.pointerY = y;
}
