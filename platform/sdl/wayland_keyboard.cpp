// SDL2 backend, Wayland: keys held down while the window is rebuilt (F1).
// SDL lets go of every key when its window is destroyed, and from the keys
// the compositor says are down when the next window gains the focus it
// takes only the modifiers; it repeats only keys it saw go down. On X11 the
// server goes on repeating a held key to the new window, so a held F1
// rebuilds at every repeat; here the compositor's own word on the keyboard,
// read on a queue of our own beside SDL's, makes up for it: a key it holds
// for the window that SDL does not is pressed again at the keyboard's
// repeat rate, and let go when the compositor says it is.

#include <SDL.h>
#include <SDL_syswm.h>
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sdl/wayland.h"

struct HeldKey {
    uint32_t code = 0;      // the evdev code the compositor gives
    Uint32 nextRepeat = 0;  // SDL ticks
    bool repeated = false;  // pressed again by us, to be let go by us
};

struct WaylandKeyboard {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    bool focused = false;
    std::vector<HeldKey> held;
    std::vector<uint32_t> letGo; // repeated keys the compositor let go
    // Until the compositor says (wl_seat before version 4 never does).
    int32_t rate = 25;
    int32_t delay = 600;
};

static WaylandKeyboard wayland;

static void noteKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }

static HeldKey pressedNow(uint32_t code) { return {code, SDL_GetTicks() + static_cast<Uint32>(wayland.delay), false}; }

static void letGoOf(const HeldKey& key)
{
    if (key.repeated)
        wayland.letGo.push_back(key.code);
}

// The keys down as the window gains the focus; those held from before keep
// their rhythm, those let go meanwhile are let go.
static void noteEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array* keys)
{
    std::vector<HeldKey> held;
    const auto* codes = static_cast<const uint32_t*>(keys->data);
    for (size_t i = 0; i < keys->size / sizeof(uint32_t); ++i) {
        const auto before = std::find_if(wayland.held.begin(), wayland.held.end(),
                                         [&](const HeldKey& key) { return key.code == codes[i]; });
        held.push_back(before != wayland.held.end() ? *before : pressedNow(codes[i]));
    }
    for (const HeldKey& key : wayland.held)
        if (std::none_of(held.begin(), held.end(), [&](const HeldKey& now) { return now.code == key.code; }))
            letGoOf(key);
    wayland.held = held;
    wayland.focused = true;
}

static void noteLeave(void*, wl_keyboard*, uint32_t, wl_surface*) { wayland.focused = false; }

static void noteKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t code, uint32_t state)
{
    const auto key = std::find_if(wayland.held.begin(), wayland.held.end(),
                                  [&](const HeldKey& held) { return held.code == code; });
    if (key != wayland.held.end()) {
        letGoOf(*key);
        wayland.held.erase(key);
    }
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED)
        wayland.held.push_back(pressedNow(code));
}

static void noteModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

static void noteRepeat(void*, wl_keyboard*, int32_t rate, int32_t delay)
{
    wayland.rate = rate;
    wayland.delay = delay;
}

static const wl_keyboard_listener keyboardEvents = {noteKeymap, noteEnter, noteLeave,
                                                    noteKey,    noteModifiers, noteRepeat};

// A seat may gain its keyboard later; asking a seat for a keyboard it never
// had is an error.
static void seatCapabilities(void*, wl_seat* seat, uint32_t capabilities)
{
    if (!wayland.keyboard && (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0) {
        wayland.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(wayland.keyboard, &keyboardEvents, nullptr);
    }
}

static void seatName(void*, wl_seat*, const char*) {}

static const wl_seat_listener seatEvents = {seatCapabilities, seatName};

static void bindSeat(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (wayland.seat || std::strcmp(interface, wl_seat_interface.name) != 0)
        return;
    // Version 4 tells the repeat rate.
    wayland.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 4u)));
    wl_seat_add_listener(wayland.seat, &seatEvents, nullptr);
}

static void ignoreGlobalRemoved(void*, wl_registry*, uint32_t) {}

static const wl_registry_listener globals = {bindSeat, ignoreGlobalRemoved};

static void watchKeyboard(SDL_Window* window)
{
    if (wayland.display)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
        return;
    wayland.display = info.info.wl.display;
    wayland.queue = wl_display_create_queue(wayland.display);
    wayland.registry = registryOnQueue(wayland.display, wayland.queue);
    wl_registry_add_listener(wayland.registry, &globals, nullptr);
    // The globals arrive with SDL's next reading of the socket.
    wl_display_flush(wayland.display);
}

// The physical keys the program uses, from their evdev codes.
static SDL_Scancode scancodeOf(uint32_t code)
{
    static constexpr struct {
        uint32_t first;
        const char* letters;
    } letterRows[] = {{KEY_Q, "qwertyuiop"}, {KEY_A, "asdfghjkl"}, {KEY_Z, "zxcvbnm"}};
    for (const auto& row : letterRows)
        if (code >= row.first && code < row.first + std::strlen(row.letters))
            return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (row.letters[code - row.first] - 'a'));
    if (code >= KEY_1 && code <= KEY_0)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (code - KEY_1));
    static constexpr struct {
        uint32_t code;
        SDL_Scancode scancode;
    } others[] = {
        {KEY_ESC, SDL_SCANCODE_ESCAPE},       {KEY_F1, SDL_SCANCODE_F1},
        {KEY_SPACE, SDL_SCANCODE_SPACE},      {KEY_PAGEUP, SDL_SCANCODE_PAGEUP},
        {KEY_PAGEDOWN, SDL_SCANCODE_PAGEDOWN}, {KEY_HOME, SDL_SCANCODE_HOME},
        {KEY_END, SDL_SCANCODE_END},          {KEY_UP, SDL_SCANCODE_UP},
        {KEY_DOWN, SDL_SCANCODE_DOWN},        {KEY_LEFT, SDL_SCANCODE_LEFT},
        {KEY_RIGHT, SDL_SCANCODE_RIGHT},      {KEY_INSERT, SDL_SCANCODE_INSERT},
        {KEY_DELETE, SDL_SCANCODE_DELETE},    {KEY_KPPLUS, SDL_SCANCODE_KP_PLUS},
        {KEY_KPMINUS, SDL_SCANCODE_KP_MINUS}, {KEY_LEFTSHIFT, SDL_SCANCODE_LSHIFT},
        {KEY_RIGHTSHIFT, SDL_SCANCODE_RSHIFT}, {KEY_LEFTCTRL, SDL_SCANCODE_LCTRL},
        {KEY_RIGHTCTRL, SDL_SCANCODE_RCTRL},
    };
    for (const auto& key : others)
        if (key.code == code)
            return key.scancode;
    return SDL_SCANCODE_UNKNOWN;
}

bool takeHeldWaylandKey(SDL_Window* window, SDL_Scancode& scancode, bool& down)
{
    watchKeyboard(window);
    if (!wayland.display)
        return false;
    wl_display_dispatch_queue_pending(wayland.display, wayland.queue);
    while (!wayland.letGo.empty()) {
        scancode = scancodeOf(wayland.letGo.back());
        wayland.letGo.pop_back();
        down = false;
        if (scancode != SDL_SCANCODE_UNKNOWN)
            return true;
    }
    if (!wayland.focused || wayland.rate <= 0)
        return false;
    const Uint8* sdlHolds = SDL_GetKeyboardState(nullptr);
    const Uint32 now = SDL_GetTicks();
    for (HeldKey& key : wayland.held) {
        scancode = scancodeOf(key.code);
        if (scancode == SDL_SCANCODE_UNKNOWN || sdlHolds[scancode] || !SDL_TICKS_PASSED(now, key.nextRepeat))
            continue;
        key.nextRepeat = now + static_cast<Uint32>(1000 / wayland.rate);
        key.repeated = true;
        down = true;
        return true;
    }
    return false;
}

void forgetWaylandKeyboard()
{
    if (!wayland.display)
        return;
    if (wayland.keyboard)
        wl_keyboard_destroy(wayland.keyboard);
    if (wayland.seat)
        wl_seat_destroy(wayland.seat);
    wl_registry_destroy(wayland.registry);
    wl_event_queue_destroy(wayland.queue);
    wayland = WaylandKeyboard{};
}
