// Win32 backend: the window messages of platform/messages.h.
// Implemented: the window procedure, turning the messages the program handles
// into window messages; the screen saver and monitor power-down kept off.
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

// Turns the messages the program handles into window messages for
// peekMessage; everything else gets the system's default handling.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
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
        return receive({MessageKind::KeyDown, static_cast<int>(wParam), 0, 0});
    case WM_KEYUP:
        return receive({MessageKind::KeyUp, static_cast<int>(wParam), 0, 0});
    case WM_LBUTTONDOWN:
        return receive({MessageKind::LButtonDown, 0, 0, 0});
    case WM_LBUTTONUP:
        return receive({MessageKind::LButtonUp, 0, 0, 0});
    case WM_RBUTTONDOWN:
        return receive({MessageKind::RButtonDown, 0, 0, 0});
    case WM_RBUTTONUP:
        return receive({MessageKind::RButtonUp, 0, 0, 0});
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
