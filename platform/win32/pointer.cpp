// Win32 backend: the mouse pointer of platform/pointer.h.
// Implemented: ShowCursor, GetCursorPos and SetCursorPos. The pointer is
// the mouse look's only while the window has the keyboard focus: otherwise
// it is the desktop's, never moved, its motion not counted, and shown over
// the window.
// Missing: nothing.

#include <windows.h>

#include <algorithm>

#include "platform/backend.h"
#include "platform/win32/win32_state.h"

// The keyboard's input goes to the foreground window. The program has one
// window besides its message boxes, and no frame runs while a box is up.
static bool windowHasFocus()
{
    HWND foreground = GetForegroundWindow();
    DWORD process = 0;
    if (foreground)
        GetWindowThreadProcessId(foreground, &process);
    return process == GetCurrentProcessId();
}

// Hidden as the program's count asks, and only while the window has the
// focus: the pointer over a window another program's input goes to must show.
static void showAsCounted(bool focused)
{
    const int lend = focused ? 0 : std::max(0, -win32.pointerCount);
    for (; win32.lentShows < lend; ++win32.lentShows)
        ShowCursor(TRUE);
    for (; win32.lentShows > lend; --win32.lentShows)
        ShowCursor(FALSE);
}

int backend::showPointer(bool show)
{
    win32.pointerCount = ShowCursor(show ? TRUE : FALSE) - win32.lentShows;
    showAsCounted(windowHasFocus());
    return win32.pointerCount;
}

void backend::getPointerPosition(int& x, int& y)
{
    const bool focused = windowHasFocus();
    showAsCounted(focused);
    // Without the focus the pointer reads as the point it is held at, so
    // the mouse turns nothing. With the focus back it is put there first:
    // its motion counts from that point, not from wherever the desktop
    // left it.
    x = win32.pointerX;
    y = win32.pointerY;
    if (focused && win32.pointerHeld) {
        POINT position{};
        GetCursorPos(&position);
        x = position.x;
        y = position.y;
    } else if (focused) {
        SetCursorPos(x, y);
    }
    win32.pointerHeld = focused;
}

void backend::setPointerPosition(int x, int y)
{
    win32.pointerX = x;
    win32.pointerY = y;
    win32.pointerHeld = windowHasFocus();
    if (win32.pointerHeld)
        SetCursorPos(x, y);
}
