// Win32 backend: the window messages of platform/messages.h.
// Implemented: the window procedure, turning the messages the program handles
// into window messages; the keys and buttons held let go when the window is
// deactivated; the screen saver and monitor power-down kept off.
// Missing: nothing the program reads.

#include <algorithm>

#include "platform/backend.h"
#include "platform/win32/win32_state.h"

// The window may be made no larger than a new one may be: beyond that the
// GL's buffers would take gigabytes. The limit is on the client area; the
// system asks for the whole window's. It only ever lowers the system's own
// limit, which keeps a window fitted to a smaller screen.
static LRESULT limitWindowSize(HWND window, MINMAXINFO& limits)
{
    RECT frame{0, 0, largestWindowSide, largestWindowSide};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    limits.ptMaxTrackSize.x = std::min(limits.ptMaxTrackSize.x, frame.right - frame.left);
    limits.ptMaxTrackSize.y = std::min(limits.ptMaxTrackSize.y, frame.bottom - frame.top);
    return 0;
}

static LRESULT receive(WindowMessage message)
{
    win32.received.push_back(message);
    return 0;
}

// A key or button going down or up, kept in win32.held. Button messages
// carry no code.
static LRESULT receiveKey(MessageKind kind, WPARAM code, bool down)
{
    if (code < win32.held.size())
        win32.held[code] = down;
    const bool key = kind == MessageKind::KeyDown || kind == MessageKind::KeyUp;
    return receive({kind, key ? static_cast<int>(code) : 0, 0, 0});
}

// The window loses the keyboard and the mouse: the key-ups of whatever is
// held will go to another window, so every held key and button goes up now.
static void letGoOfHeldKeys()
{
    for (size_t code = 0; code < win32.held.size(); ++code) {
        if (!win32.held[code])
            continue;
        win32.held[code] = false;
        if (code == VK_LBUTTON)
            receive({MessageKind::LButtonUp, 0, 0, 0});
        else if (code == VK_RBUTTON)
            receive({MessageKind::RButtonUp, 0, 0, 0});
        else
            receive({MessageKind::KeyUp, static_cast<int>(code), 0, 0});
    }
}

// Turns the messages the program handles into window messages for
// peekMessage; everything else gets the system's default handling.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            letGoOfHeldKeys();
        // The high word is set while the window is minimised.
        return receive({MessageKind::Activate, HIWORD(wParam) != 0 ? 1 : 0, 0, 0});
    case WM_SYSCOMMAND:
        // No screen saver and no monitor power-down while the program runs.
        // The system keeps the low four bits of the command for itself.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER)
            return 0;
        break;
    case WM_CLOSE:
        return receive({MessageKind::Close, 0, 0, 0});
    case WM_KEYDOWN:
        return receiveKey(MessageKind::KeyDown, wParam, true);
    case WM_KEYUP:
        return receiveKey(MessageKind::KeyUp, wParam, false);
    case WM_LBUTTONDOWN:
        return receiveKey(MessageKind::LButtonDown, VK_LBUTTON, true);
    case WM_LBUTTONUP:
        return receiveKey(MessageKind::LButtonUp, VK_LBUTTON, false);
    case WM_RBUTTONDOWN:
        return receiveKey(MessageKind::RButtonDown, VK_RBUTTON, true);
    case WM_RBUTTONUP:
        return receiveKey(MessageKind::RButtonUp, VK_RBUTTON, false);
    case WM_GETMINMAXINFO:
        return limitWindowSize(window, *reinterpret_cast<MINMAXINFO*>(lParam));
    case WM_SIZE:
        return receive({MessageKind::Size, 0, LOWORD(lParam), HIWORD(lParam)});
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool backend::takePostedMessage(WindowMessage& message)
{
    MSG posted;
    if (!PeekMessageA(&posted, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    message = {MessageKind::Quit, static_cast<int>(posted.wParam), 0, 0};
    return true;
}

// Dispatches queued messages until the window procedure has made one of
// them into a window message.
bool backend::peekMessage(WindowMessage& message)
{
    while (win32.received.empty()) {
        MSG queued;
        if (!PeekMessageA(&queued, nullptr, 0, 0, PM_REMOVE))
            return false;
        if (queued.message == WM_QUIT) {
            message = {MessageKind::Quit, static_cast<int>(queued.wParam), 0, 0};
            return true;
        }
        TranslateMessage(&queued);
        DispatchMessageA(&queued);
    }
    message = win32.received.front();
    win32.received.pop_front();
    return true;
}

void backend::postQuitMessage(int exitCode) { PostQuitMessage(exitCode); }
