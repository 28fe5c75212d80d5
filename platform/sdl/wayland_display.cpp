// SDL2 backend, Wayland: a look at the display the environment names
// before SDL starts, and at SDL's connection when SDL says the program is
// to end. SDL 2.26 tries Wayland whenever X11 fails, and libwayland then
// prints a complaint of its own where XDG_RUNTIME_DIR is missing; on a
// compositor that has no seat SDL crashes while it starts, and on one that
// does not answer it waits for ever.

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <dirent.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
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

static void noteDone(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }

static const wl_callback_listener doneFinder = {noteDone};

// How long a compositor has to answer: a busy one answers within
// milliseconds, a stopped one never.
static constexpr std::chrono::milliseconds answerPatience{2000};

enum class Answer { Given, Broken, NotInTime };

// wl_display_roundtrip, but giving up when no answer comes in time.
static Answer roundtripInTime(wl_display* display)
{
    bool done = false;
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &doneFinder, &done);
    const auto deadline = std::chrono::steady_clock::now() + answerPatience;
    Answer answer = Answer::Given;
    while (!done) {
        if (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) {
                answer = Answer::Broken;
                break;
            }
            continue;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            answer = Answer::Broken;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd socket{wl_display_get_fd(display), POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&socket, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR)
                continue;
            answer = ready == 0 ? Answer::NotInTime : Answer::Broken;
            break;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
            answer = Answer::Broken;
            break;
        }
    }
    wl_callback_destroy(sync);
    return answer;
}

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
    const Answer answer = roundtripInTime(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (answer == Answer::NotInTime)
        return WaylandDisplay::Silent;
    if (answer == Answer::Broken)
        return WaylandDisplay::Absent;
    return seat ? WaylandDisplay::Usable : WaylandDisplay::Seatless;
}

wl_registry* registryOnQueue(wl_display* display, wl_event_queue* queue)
{
    auto* onQueue = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(onQueue), queue);
    wl_registry* registry = wl_display_get_registry(onQueue);
    wl_proxy_wrapper_destroy(onQueue);
    return registry;
}

bool reportLostCompositor(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
        wl_display_get_error(info.info.wl.display) == 0)
        return false;
    std::fprintf(stderr, "Ghosttrail lost its display: the Wayland compositor at WAYLAND_DISPLAY=%s went away.\n",
                 waylandDisplayName().c_str());
    return true;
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
