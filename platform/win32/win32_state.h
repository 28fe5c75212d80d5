#pragma once

// Internal to the platform layer: the Win32 state behind its handles, in
// one plain record. The handles the program holds are the system's own:
// PlatformWindow is an HWND, PlatformDeviceContext an HDC and
// PlatformGLContext an HGLRC.

#include <windows.h>
// Two steps of a GL window share their names with these macros.
#undef CreateWindow
#undef UnregisterClass

#include <array>
#include <deque>

#include "platform/messages.h"
#include "platform/gl_window.h"

struct Win32State {
    HINSTANCE instance = nullptr;
    bool classRegistered = false;
    int pixelFormat = 0; // chosen for the window being opened
    // What the window procedure made of the messages it was given, waiting
    // for peekMessage.
    std::deque<WindowMessage> received;
    // The keys and mouse buttons (VK_LBUTTON, VK_RBUTTON) that went down
    // and not up yet, by virtual-key code: let go when the window is
    // deactivated, as their key-ups then go to another window.
    std::array<bool, 256> held{};
    // The mouse look's pointer: the point it is held at, whether it was
    // put there while the window had the focus and the window still has
    // it; the display count as the program set it, and the ShowCursor calls
    // lent on top of it while the window lacks the focus, so that the
    // pointer shows over the window then.
    int pointerX = 0;
    int pointerY = 0;
    bool pointerHeld = false;
    int pointerCount = 0;
    int lentShows = 0;
};

extern Win32State win32;

constexpr const char* windowClassName = "OpenGL";

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

inline HWND asHandle(PlatformWindow* window) { return reinterpret_cast<HWND>(window); }
inline HDC asHandle(PlatformDeviceContext* deviceContext) { return reinterpret_cast<HDC>(deviceContext); }
inline HGLRC asHandle(PlatformGLContext* context) { return reinterpret_cast<HGLRC>(context); }
