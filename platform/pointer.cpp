#include "platform/pointer.h"

#include "platform/backend.h"
#include "platform/script.h"

// The test script when it drives the pointer, else null.
static PlatformScript* pointerScript()
{
    PlatformScript* script = platformScript();
    return script && script->scriptPointer ? script : nullptr;
}

int showPointer(bool show)
{
    if (PlatformScript* script = pointerScript())
        return script->pointerCount += show ? 1 : -1;
    return backend::showPointer(show);
}

void getPointerPosition(int& x, int& y)
{
    if (PlatformScript* script = pointerScript()) {
        x = script->pointerX;
        y = script->pointerY;
        ++script->pointerReads;
        return;
    }
    backend::getPointerPosition(x, y);
}

void setPointerPosition(int x, int y)
{
    if (PlatformScript* script = pointerScript()) {
        script->pointerX = x;
        script->pointerY = y;
        return;
    }
    backend::setPointerPosition(x, y);
}
