#pragma once

// Internal to the SDL2 backend: what it does on Wayland itself, speaking to
// the compositor through libwayland-client, where SDL 2.26 falls short.

#include <SDL.h>
#include <wayland-client.h>

#include <string>

// The Wayland display the environment names, as found before SDL starts.
enum class WaylandDisplay {
    Usable,
    Absent,   // nothing answers where its socket would be
    Unnamed,  // no socket can be named: XDG_RUNTIME_DIR is not an absolute path
    Seatless, // a compositor without a seat: no keyboard, no pointer
    Silent,   // a compositor that takes the connection but does not answer (stopped)
};
// Waits a second or two at most for the compositor's answer.
WaylandDisplay checkWaylandDisplay();
// Where the socket of the display is looked for, as the user named it.
std::string waylandDisplayName();
// Whether libdecor, through which SDL decorates Wayland windows, has a
// plugin to draw with; without one it only says so on standard error.
bool libdecorCanDraw();
// Whether SDL's connection to the compositor of the window has broken (the
// compositor went away); if so, says so on standard error.
bool reportLostCompositor(SDL_Window* window);

// A registry on SDL's connection whose events, and those of every object
// made from it, come on the queue given: the backend's own objects,
// dispatched apart from SDL's.
wl_registry* registryOnQueue(wl_display* display, wl_event_queue* queue);

// A key the compositor holds down for the window that SDL has let go of
// (SDL forgets the keys held when a window is destroyed): pressed again at
// the keyboard's repeat rate, as X11 goes on repeating it, and let go when
// the compositor lets go of it. False while there is nothing to tell.
bool takeHeldWaylandKey(SDL_Window* window, SDL_Scancode& scancode, bool& down);
// Before SDL's connection to the compositor closes.
void forgetWaylandKeyboard();

// The pointer over the window, held where it is while the window has the
// focus; SDL's own relative mode also counts the pointer's motion before
// the compositor has locked it, and counts it twice. False where the
// compositor cannot lock a pointer.
bool lockWaylandPointer(SDL_Window* window);
// The motion, in pixels, of the locked pointer since the last call.
void readWaylandPointerMotion(int& dx, int& dy);
// Before the window is destroyed.
void unlockWaylandPointer();
// Before SDL's connection to the compositor closes.
void forgetWaylandPointer();
