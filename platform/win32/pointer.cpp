// Win32 backend: the mouse pointer of platform/pointer.h.
// Implemented: ShowCursor, GetCursorPos and SetCursorPos.
// Missing: nothing.

#include <windows.h>

#include "platform/backend.h"

int backend::showPointer(bool show) { return ShowCursor(show ? TRUE : FALSE); }

void backend::getPointerPosition(int& x, int& y)
{
    POINT position{};
    GetCursorPos(&position);
    x = position.x;
    y = position.y;
}

void backend::setPointerPosition(int x, int y) { SetCursorPos(x, y); }
