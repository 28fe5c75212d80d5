// Browser backend: the window messages of platform/messages.h.
// Implemented: keys the program uses (a browser's key codes are Windows'
// virtual-key codes), the left and right mouse buttons on the canvas (a
// click also locks the pointer to it, page.js), the mouse's motion while
// the pointer is locked, the page hidden and shown again, every held key
// and button let go when the page loses the focus or is hidden, and the
// program's own posted Quit.
// Missing: keys the program has no use for, keys pressed with Alt (the
// browser's), resizing (the canvas keeps its size; in fullscreen the
// browser scales it) and closing (a closed page ends the program with it).

#include <emscripten/html5.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/virtual_keys.h"
#include "platform/web/web_state.h"

static bool isProgramKey(unsigned long code)
{
    if ((code >= vk::LetterA && code <= vk::LetterA + 25) || (code >= vk::Digit0 && code <= vk::Digit0 + 9))
        return true;
    switch (code) {
    case vk::F1: case vk::Escape: case vk::Space: case vk::PageUp: case vk::PageDown: case vk::End:
    case vk::Home: case vk::Left: case vk::Up: case vk::Right: case vk::Down: case vk::Insert:
    case vk::Delete: case vk::Shift: case vk::Control: case vk::NumpadPlus: case vk::NumpadMinus:
        return true;
    default:
        return false;
    }
}

// Returns whether the browser is to leave the key alone (its default
// action: Space scrolling, F1 opening help, Ctrl+L the address bar). Keys
// with Meta stay the browser's (the system's shortcuts on a Mac), and so do
// the few a browser never lets a page keep (Ctrl+W, Ctrl+T): they take the
// focus away, and with it every held key goes up (releaseHeld).
static EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void*)
{
    const unsigned long code = event->keyCode;
    if (!isProgramKey(code))
        return EM_FALSE;
    const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down && (event->altKey || web.dialogOpen))
        return EM_FALSE;
    web.heldKeys[code] = down;
    web.events.push_back({down ? MessageKind::KeyDown : MessageKind::KeyUp, static_cast<int>(code), 0, 0});
    return !event->metaKey;
}

// The browser tells the page nothing of keys let go while another window,
// tab or the address bar has the focus: all that is held goes up with it.
static void releaseHeld()
{
    for (int code = 0; code < static_cast<int>(web.heldKeys.size()); ++code)
        if (web.heldKeys[code])
            web.events.push_back({MessageKind::KeyUp, code, 0, 0});
    web.heldKeys.reset();
    if (web.leftHeld)
        web.events.push_back({MessageKind::LButtonUp, 0, 0, 0});
    if (web.rightHeld)
        web.events.push_back({MessageKind::RButtonUp, 0, 0, 0});
    web.leftHeld = web.rightHeld = false;
}

static EM_BOOL onButton(int eventType, const EmscriptenMouseEvent* event, void*)
{
    const bool down = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (event->button == 0) {
        web.leftHeld = down;
        web.events.push_back({down ? MessageKind::LButtonDown : MessageKind::LButtonUp, 0, 0, 0});
    } else if (event->button == 2) {
        web.rightHeld = down;
        web.events.push_back({down ? MessageKind::RButtonDown : MessageKind::RButtonUp, 0, 0, 0});
    }
    return EM_TRUE;
}

// Unlocked, the pointer is the person's to reach the rest of the page and
// the browser with; only locked to the canvas does it look around. The
// lock is asked for at each motion: not every browser tells the page of a
// change of lock in time (WebKitGTK).
static bool lockedToTheCanvas()
{
    EmscriptenPointerlockChangeEvent lock{};
    return emscripten_get_pointerlock_status(&lock) == EMSCRIPTEN_RESULT_SUCCESS && lock.isActive &&
           std::strcmp(lock.id, "canvas") == 0;
}

static EM_BOOL onMotion(int, const EmscriptenMouseEvent* event, void*)
{
    if (!lockedToTheCanvas())
        return EM_FALSE;
    web.pointerX += static_cast<int>(event->movementX);
    web.pointerY += static_cast<int>(event->movementY);
    return EM_FALSE;
}

static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    if (event->hidden)
        releaseHeld();
    web.events.push_back({MessageKind::Activate, event->hidden ? 1 : 0, 0, 0});
    return EM_FALSE;
}

static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*)
{
    releaseHeld();
    return EM_FALSE;
}

void listenToPage()
{
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, onKey);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, onMotion);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onBlur);
}

void listenToCanvas()
{
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_FALSE, onButton);
    emscripten_set_mouseup_callback("#canvas", nullptr, EM_FALSE, onButton);
}

bool backend::takePostedMessage(WindowMessage& message)
{
    if (web.posted.empty())
        return false;
    message = web.posted.front();
    web.posted.pop_front();
    return true;
}

bool backend::peekMessage(WindowMessage& message)
{
    if (web.events.empty())
        return false;
    message = web.events.front();
    web.events.pop_front();
    return true;
}

void backend::postQuitMessage(int exitCode) { web.posted.push_back({MessageKind::Quit, exitCode, 0, 0}); }
