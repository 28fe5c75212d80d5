// SDL2 backend: the window messages of platform/messages.h.
// Implemented: keys the program uses (as Windows virtual-key codes), left and
// right mouse buttons, minimise and restore, resize, close, and the program's
// own posted Quit; keys held through a rebuild on Wayland; SIGINT and SIGTERM
// as a close; a compositor that went away as the end, with exit code 1.
// Missing: keys the program has no use for, and keys pressed with Alt (the
// window system's).

#include <SDL.h>

#include <algorithm>

#include "platform/backend.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/signals.h"
#include "platform/sdl/wayland.h"
#include "platform/virtual_keys.h"

// The Windows virtual-key code of an SDL key, or 0 for keys the program has
// no use for. Left and right Shift and Control both count as the plain key.
static int virtualKeyOf(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return vk::LetterA + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return vk::Digit0 + (key - SDLK_0);
    switch (key) {
    case SDLK_F1: return vk::F1;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_PAGEUP: return vk::PageUp;
    case SDLK_PAGEDOWN: return vk::PageDown;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::Control;
    case SDLK_KP_PLUS: return vk::NumpadPlus;
    case SDLK_KP_MINUS: return vk::NumpadMinus;
    default: return 0;
    }
}

// Without a window manager any client may make the window larger than the
// largest side (xdotool windowsize ID 32767 32767), and Mesa's software
// rasterizer would take that size for its buffers and crash. Such a window
// is made as large as it may be, and that is the size the program sees.
static void holdWithinLargestSide(const SDL_WindowEvent& event, int& width, int& height)
{
    width = std::min(event.data1, largestWindowSide);
    height = std::min(event.data2, largestWindowSide);
    if (width == event.data1 && height == event.data2)
        return;
    if (SDL_Window* window = SDL_GetWindowFromID(event.windowID))
        SDL_SetWindowSize(window, width, height);
}

static bool translateWindowEvent(const SDL_WindowEvent& event, WindowMessage& message)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        message = {MessageKind::Activate, 1, 0, 0};
        return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        message = {MessageKind::Activate, 0, 0, 0};
        return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        message = {MessageKind::Size, 0, 0, 0};
        holdWithinLargestSide(event, message.width, message.height);
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        message = {MessageKind::Close, 0, 0, 0};
        return true;
    default:
        return false;
    }
}

static bool translateEvent(const SDL_Event& event, WindowMessage& message)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int key = virtualKeyOf(event.key.keysym.sym);
        if (key == 0)
            return false;
        // Keys pressed with Alt are the window system's (Alt+Tab and the like),
        // not the program's. Their releases still count, so that a key let go
        // while Alt is down is not left held.
        if (event.type == SDL_KEYDOWN && (event.key.keysym.mod & KMOD_ALT) != 0)
            return false;
        message = {event.type == SDL_KEYDOWN ? MessageKind::KeyDown : MessageKind::KeyUp, key, 0, 0};
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT)
            message.kind = down ? MessageKind::LButtonDown : MessageKind::LButtonUp;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            message.kind = down ? MessageKind::RButtonDown : MessageKind::RButtonUp;
        else
            return false;
        return true;
    }
    case SDL_WINDOWEVENT:
        return translateWindowEvent(event.window, message);
    case SDL_QUIT:
        // SDL's Wayland driver ends this way when the compositor goes away.
        if (sdl.onWayland && sdl.window && reportLostCompositor(sdl.window->window)) {
            message = {MessageKind::Quit, 1, 0, 0};
            return true;
        }
        message = {MessageKind::Close, 0, 0, 0};
        return true;
    default:
        return false;
    }
}

bool backend::takePostedMessage(WindowMessage& message)
{
    if (sdl.posted.empty())
        return false;
    message = sdl.posted.front();
    sdl.posted.pop_front();
    return true;
}

bool backend::peekMessage(WindowMessage& message)
{
    if (!sdl.videoReady)
        return false;
    if (takeCloseForSignal()) {
        message = {MessageKind::Close, 0, 0, 0};
        return true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        message = WindowMessage{};
        if (translateEvent(event, message))
            return true;
    }
    SDL_Scancode held = SDL_SCANCODE_UNKNOWN;
    bool down = false;
    while (sdl.onWayland && sdl.window && takeHeldWaylandKey(sdl.window->window, held, down)) {
        if (const int key = virtualKeyOf(SDL_GetKeyFromScancode(held))) {
            message = {down ? MessageKind::KeyDown : MessageKind::KeyUp, key, 0, 0};
            return true;
        }
    }
    return false;
}

void backend::postQuitMessage(int exitCode)
{
    sdl.posted.push_back({MessageKind::Quit, exitCode, 0, 0});
}
