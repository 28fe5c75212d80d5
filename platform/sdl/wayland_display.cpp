// SDL2 backend, Wayland: a look at the display the environment names
// before SDL starts. SDL 2.26 tries Wayland whenever X11 fails, and
// libwayland then prints a complaint of its own where XDG_RUNTIME_DIR is
// missing; on a compositor that has no seat SDL crashes while it starts.

#include <wayland-client.h>

#include <dirent.h>

#include <cstdlib>
#include <cstring>

#include "platform/sdl/wayland.h"

static const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::string waylandDisplayName()
{
    const char* name = environment("WAYLAND_DISPLAY");
    return name ? name : "wayland-0";
}

static void noteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0)
        *static_cast<bool*>(data) = true;
}

static void noteGlobalRemoved(void*, wl_registry*, uint32_t) {}

static const wl_registry_listener seatFinder = {noteGlobal, noteGlobalRemoved};

WaylandDisplay checkWaylandDisplay()
{
    // A socket handed over by whoever started the program can be read only
    // once, and that is SDL's to do.
    if (environment("WAYLAND_SOCKET"))
        return WaylandDisplay::Usable;
    const char* runtime = environment("XDG_RUNTIME_DIR");
    if (waylandDisplayName()[0] != '/' && (!runtime || runtime[0] != '/'))
        return WaylandDisplay::Unnamed;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return WaylandDisplay::Absent;
    bool seat = false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &seatFinder, &seat);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return WaylandDisplay::Absent;
    return seat ? WaylandDisplay::Usable : WaylandDisplay::Seatless;
}

bool libdecorCanDraw()
{
#ifdef GHOSTTRAIL_LIBDECOR_PLUGINS
    const char* folder = environment("LIBDECOR_PLUGIN_DIR");
    DIR* plugins = opendir(folder ? folder : GHOSTTRAIL_LIBDECOR_PLUGINS);
    if (!plugins)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(plugins)) {
        const size_t length = std::strlen(entry->d_name);
        if (length > 3 && std::strcmp(entry->d_name + length - 3, ".so") == 0)
            found = true;
    }
    closedir(plugins);
    return found;
#else
    return true; // libdecor's folder is unknown: SDL decides as it would
#endif
}
