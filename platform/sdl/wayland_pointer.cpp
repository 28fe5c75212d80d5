// SDL2 backend, Wayland: the pointer locked over the window for the mouse
// look. No Wayland client may move the pointer, so the camera's "put it back
// at the centre" cannot be done; the compositor holds it still instead
// (pointer-constraints) and reports how the mouse moved (relative-pointer).
// Motion counts only while the lock holds, which the compositor grants once
// the window has the focus and the pointer is over it: before that the
// pointer is the desktop's. Everything here runs on SDL's connection in an
// event queue of its own, dispatched when the camera reads the pointer;
// SDL's pumping of events reads the socket for both.

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cmath>
#include <cstring>

#include "platform/sdl/wayland.h"
#include "wayland/pointer-constraints.h"
#include "wayland/relative-pointer.h"

struct WaylandPointer {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    zwp_relative_pointer_manager_v1* relativePointers = nullptr;
    zwp_pointer_constraints_v1* constraints = nullptr;
    zwp_relative_pointer_v1* relative = nullptr;
    zwp_locked_pointer_v1* lock = nullptr;
    bool locked = false;
    double dx = 0; // motion not handed out yet, whole and fractional pixels
    double dy = 0;
};

static WaylandPointer wayland;

static void bindGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (!wayland.seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        wayland.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwp_relative_pointer_manager_v1_interface.name) == 0)
        wayland.relativePointers = static_cast<zwp_relative_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_relative_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_pointer_constraints_v1_interface.name) == 0)
        wayland.constraints = static_cast<zwp_pointer_constraints_v1*>(
            wl_registry_bind(registry, name, &zwp_pointer_constraints_v1_interface, 1));
}

static void ignoreGlobalRemoved(void*, wl_registry*, uint32_t) {}

static const wl_registry_listener globals = {bindGlobal, ignoreGlobalRemoved};

// A seat may gain its pointer later (a mouse plugged in); asking a seat for
// a pointer it never had is an error.
static void seatCapabilities(void*, wl_seat* seat, uint32_t capabilities)
{
    if (!wayland.pointer && (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0)
        wayland.pointer = wl_seat_get_pointer(seat);
}

static const wl_seat_listener seatEvents = {seatCapabilities, nullptr};

static void relativeMotion(void*, zwp_relative_pointer_v1*, uint32_t, uint32_t, wl_fixed_t dx, wl_fixed_t dy,
                           wl_fixed_t, wl_fixed_t)
{
    // The accelerated motion: the pixels the cursor would have moved, as
    // the cursor's offsets on X11 and Windows are.
    if (wayland.locked) {
        wayland.dx += wl_fixed_to_double(dx);
        wayland.dy += wl_fixed_to_double(dy);
    }
}

static const zwp_relative_pointer_v1_listener motionEvents = {relativeMotion};

static void locked(void*, zwp_locked_pointer_v1*) { wayland.locked = true; }
static void unlocked(void*, zwp_locked_pointer_v1*) { wayland.locked = false; }

static const zwp_locked_pointer_v1_listener lockEvents = {locked, unlocked};

// The globals and the seat's pointer, on the first lock.
static bool connect(wl_display* display)
{
    if (wayland.display)
        return wayland.display == display;
    wayland.display = display;
    wayland.queue = wl_display_create_queue(display);
    wayland.registry = registryOnQueue(display, wayland.queue);
    wl_registry_add_listener(wayland.registry, &globals, nullptr);
    // The globals, then the seat's capabilities.
    if (wl_display_roundtrip_queue(display, wayland.queue) < 0)
        return false;
    if (wayland.seat) {
        wl_seat_add_listener(wayland.seat, &seatEvents, nullptr);
        if (wl_display_roundtrip_queue(display, wayland.queue) < 0)
            return false;
    }
    if (wayland.pointer && wayland.relativePointers) {
        wayland.relative = zwp_relative_pointer_manager_v1_get_relative_pointer(wayland.relativePointers,
                                                                                wayland.pointer);
        zwp_relative_pointer_v1_add_listener(wayland.relative, &motionEvents, nullptr);
    }
    return true;
}

bool lockWaylandPointer(SDL_Window* window)
{
    if (wayland.lock)
        return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
        return false;
    if (!connect(info.info.wl.display) || !wayland.relative || !wayland.constraints)
        return false;
    wayland.lock = zwp_pointer_constraints_v1_lock_pointer(wayland.constraints, info.info.wl.surface,
                                                           wayland.pointer, nullptr,
                                                           ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_PERSISTENT);
    zwp_locked_pointer_v1_add_listener(wayland.lock, &lockEvents, nullptr);
    wl_display_flush(wayland.display);
    return true;
}

void readWaylandPointerMotion(int& dx, int& dy)
{
    dx = 0;
    dy = 0;
    if (!wayland.display)
        return;
    wl_display_dispatch_queue_pending(wayland.display, wayland.queue);
    const double wholeX = std::trunc(wayland.dx);
    const double wholeY = std::trunc(wayland.dy);
    wayland.dx -= wholeX;
    wayland.dy -= wholeY;
    dx = static_cast<int>(wholeX);
    dy = static_cast<int>(wholeY);
}

void unlockWaylandPointer()
{
    if (wayland.lock) {
        zwp_locked_pointer_v1_destroy(wayland.lock);
        wayland.lock = nullptr;
    }
    wayland.locked = false;
    wayland.dx = 0;
    wayland.dy = 0;
}

void forgetWaylandPointer()
{
    unlockWaylandPointer();
    if (!wayland.display)
        return;
    if (wayland.relative)
        zwp_relative_pointer_v1_destroy(wayland.relative);
    if (wayland.pointer)
        wl_pointer_destroy(wayland.pointer);
    if (wayland.seat)
        wl_seat_destroy(wayland.seat);
    if (wayland.relativePointers)
        zwp_relative_pointer_manager_v1_destroy(wayland.relativePointers);
    if (wayland.constraints)
        zwp_pointer_constraints_v1_destroy(wayland.constraints);
    wl_registry_destroy(wayland.registry);
    wl_event_queue_destroy(wayland.queue);
    wayland = WaylandPointer{};
}
