// SDL2 backend: the window system, display modes and GL windows of
// platform/window.h and platform/gl_window.h.
// Implemented: starting the video subsystem (only drivers that show windows
// count; a Wayland display that cannot serve is left out first), one window
// at a time with a compatibility-profile GL context, windowed at the screen's
// top-left corner or fullscreen in an exact display mode, buffer swaps, the
// client size, the window icon from data/icon.bmp.
// Missing: a window class (registering starts the window system, which stays
// up to the end), a device context and pixel format of their own (the window
// is its drawable and takes its format when made), more than one window, a
// place of the program's choosing on Wayland (the compositor places it).

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/wayland.h"

// The device context of a window is the window itself: SDL draws into the
// window's own drawable.
static PlatformDeviceContext* asDeviceContext(PlatformWindow* window)
{
    return reinterpret_cast<PlatformDeviceContext*>(window);
}

static PlatformWindow* asWindow(PlatformDeviceContext* deviceContext)
{
    return reinterpret_cast<PlatformWindow*>(deviceContext);
}

static void loadWindowIcon(SDL_Window* window)
{
    // Opened as every data file is: a FIFO there must not hold up the window.
    FILE* file = openFileForReading("data/icon.bmp");
    if (file == nullptr)
        return;
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (stream == nullptr) {
        std::fclose(file);
        return;
    }
    if (SDL_Surface* icon = SDL_LoadBMP_RW(stream, 1)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

// SDL falls back to drivers that draw into memory or onto a console
// without a window; the program would then run unseen until killed.
static bool showsWindows(const char* driver)
{
    for (const char* windowSystem : {"x11", "wayland", "windows", "cocoa"})
        if (SDL_strcmp(driver, windowSystem) == 0)
            return true;
    return false;
}

static std::string environmentValue(const char* name)
{
    const char* value = SDL_getenv(name);
    return value ? value : "";
}

// One line for the user: what to set, or what to change. driverStarted:
// SDL did start a video driver, just not one that shows windows.
static std::string missingDisplayLine(bool driverStarted)
{
    const std::string forced = environmentValue("SDL_VIDEODRIVER");
    if (driverStarted && !forced.empty())
        return "Ghosttrail needs a display it can open a window on, but SDL_VIDEODRIVER=" + forced +
               " picks one that shows nothing: unset SDL_VIDEODRIVER, or set it to x11 or wayland.";
    const std::string x = environmentValue("DISPLAY");
    const std::string wayland = environmentValue("WAYLAND_DISPLAY");
    if (x.empty() && wayland.empty())
        return "Ghosttrail needs a display: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to the screen to "
               "open its window on.";
    std::string tried;
    if (!x.empty())
        tried = "DISPLAY=" + x;
    if (!wayland.empty())
        tried += (tried.empty() ? "" : " or ") + ("WAYLAND_DISPLAY=" + wayland);
    return "Ghosttrail needs a display, but none answers at " + tried + ".";
}

static bool refuse(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}

// Why a Wayland display that SDL must not try cannot serve.
static std::string unusableWaylandLine(WaylandDisplay display)
{
    const std::string name = "WAYLAND_DISPLAY=" + waylandDisplayName();
    if (display == WaylandDisplay::Unnamed)
        return "Ghosttrail cannot find the Wayland display " + name +
               ": XDG_RUNTIME_DIR, the folder of its socket, is not set to an absolute path.";
    return "Ghosttrail needs a keyboard and a mouse, but the Wayland compositor at " + name +
           " has no seat (no keyboard, no pointer).";
}

// The video drivers SDL may try, in its order: those SDL_VIDEODRIVER names,
// or all that SDL has.
static std::vector<std::string> videoDrivers()
{
    std::vector<std::string> drivers;
    const std::string forced = environmentValue("SDL_VIDEODRIVER");
    if (forced.empty()) {
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
            drivers.emplace_back(SDL_GetVideoDriver(i));
        return drivers;
    }
    for (size_t start = 0; start <= forced.size();) {
        const size_t end = std::min(forced.find(',', start), forced.size());
        drivers.push_back(forced.substr(start, end - start));
        start = end + 1;
    }
    return drivers;
}

// Keeps SDL from a Wayland display it cannot use: one that no socket name
// leads to (libwayland would complain on standard error) or a compositor
// without a seat (SDL 2.26 would crash). SDL then tries the other drivers
// it may; with none left the program says why. A compositor without a seat
// is left in whyNotWayland, the line for when no other driver serves either.
// Also keeps libdecor from complaining where it has nothing to draw
// decorations with: the window is undecorated either way.
static bool keepFromUnusableWayland(std::string& whyNotWayland)
{
    // What an earlier start of the window system decided does not hold now.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    std::vector<std::string> drivers = videoDrivers();
    const auto wayland = std::find(drivers.begin(), drivers.end(), "wayland");
    if (wayland == drivers.end())
        return true;
    if (!libdecorCanDraw())
        SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    const WaylandDisplay display = checkWaylandDisplay();
    if (display == WaylandDisplay::Usable || display == WaylandDisplay::Absent)
        return true;
    drivers.erase(wayland);
    if (drivers.empty())
        return refuse(unusableWaylandLine(display));
    if (display == WaylandDisplay::Seatless)
        whyNotWayland = unusableWaylandLine(display);
    std::string others;
    for (const std::string& driver : drivers)
        others += (others.empty() ? "" : ",") + driver;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, others.c_str(), SDL_HINT_OVERRIDE);
    return true;
}

bool backend::startWindowSystem()
{
    if (sdl.videoReady)
        return true;
    std::string whyNotWayland;
    if (!keepFromUnusableWayland(whyNotWayland))
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return refuse(whyNotWayland.empty() ? missingDisplayLine(false) : whyNotWayland);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !showsWindows(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return refuse(whyNotWayland.empty() ? missingDisplayLine(true) : whyNotWayland);
    }
    SDL_DisableScreenSaver();
    sdl.onWayland = SDL_strcmp(driver, "wayland") == 0;
    sdl.videoReady = true;
    return true;
}

// SDL has no window class: registering starts the window system, which
// then stays up to the end of the program. Restarting it on every F1 would
// forget the keys held down (their releases would then never arrive) and the
// keyboard's repeat, so there is nothing to unregister.
bool backend::registerWindowClass() { return backend::startWindowSystem(); }

void backend::quitWindowSystem()
{
    if (sdl.videoReady) {
        forgetWaylandPointer();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        sdl.videoReady = false;
        sdl.onWayland = false;
    }
}

DisplayChange backend::changeDisplayMode(int width, int height, int bits)
{
    sdl.fullscreenModePending = false;
    if (!sdl.videoReady)
        return DisplayChange::Failed;

    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    wanted.format = bits <= 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    SDL_DisplayMode closest{};
    // A mode counts only when the display really offers width x height; the
    // colour depth is matched as closely as the display allows.
    if (!SDL_GetClosestDisplayMode(0, &wanted, &closest) || closest.w != width || closest.h != height)
        return DisplayChange::BadMode;
    sdl.fullscreenMode = closest;
    sdl.fullscreenModePending = true;
    return DisplayChange::Successful;
}

void backend::restoreDisplayMode()
{
    sdl.fullscreenModePending = false;
    if (sdl.window && sdl.window->fullscreen && sdl.window->window)
        SDL_SetWindowFullscreen(sdl.window->window, 0);
}

// The windowing system picks the pixel format together with the window.
static void applyPixelFormat(const GLWindowRequest& request)
{
    const int channelBits = request.colorBits <= 16 ? 5 : 8;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, request.accumulationBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, request.accumulationBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, request.accumulationBits);
}

// A fullscreen window takes the mode changeDisplayMode found; without one
// there is no fullscreen window to make.
static bool createWindow(const GLWindowRequest& request, GLWindow& window)
{
    if (!sdl.videoReady || sdl.window)
        return false;
    if (request.fullscreen && !sdl.fullscreenModePending)
        return false;

    applyPixelFormat(request);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (request.fullscreen)
        flags |= SDL_WINDOW_BORDERLESS;
    else
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* made = SDL_CreateWindow(request.title, 0, 0, request.width, request.height, flags);
    if (!made)
        return false;
    if (request.fullscreen) {
        if (SDL_SetWindowDisplayMode(made, &sdl.fullscreenMode) != 0 ||
            SDL_SetWindowFullscreen(made, SDL_WINDOW_FULLSCREEN) != 0) {
            SDL_DestroyWindow(made);
            return false;
        }
    }
    // A window manager then keeps the window from growing past what a new
    // one may be; messages.cpp holds it there against other clients.
    SDL_SetWindowMaximumSize(made, largestWindowSide, largestWindowSide);
    loadWindowIcon(made);

    sdl.window = new PlatformWindow{made, request.fullscreen};
    window.window = sdl.window;
    window.deviceContext = asDeviceContext(sdl.window);
    return true;
}

// The format was asked for with the window; none fits a depth below one bit.
static bool choosePixelFormat(const GLWindowRequest& request, GLWindow&) { return request.colorBits > 0; }

static bool createContext(const GLWindowRequest&, GLWindow& window)
{
    SDL_GLContext context = SDL_GL_CreateContext(window.window->window);
    // Creating makes it current in SDL; current-ness is the next step's job.
    if (context)
        SDL_GL_MakeCurrent(window.window->window, nullptr);
    window.context = static_cast<PlatformGLContext*>(context);
    return context != nullptr;
}

static bool makeCurrent(const GLWindowRequest&, GLWindow& window)
{
    return SDL_GL_MakeCurrent(window.window->window, static_cast<SDL_GLContext>(window.context)) == 0;
}

static bool releaseCurrent(GLWindow& window)
{
    return SDL_GL_MakeCurrent(window.window ? window.window->window : nullptr, nullptr) == 0;
}

static bool deleteContext(GLWindow& window)
{
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(window.context));
    return true;
}

static bool destroyWindow(GLWindow& window)
{
    if (window.window != sdl.window)
        return false;
    unlockWaylandPointer();
    SDL_DestroyWindow(window.window->window);
    delete window.window;
    sdl.window = nullptr;
    return true;
}

static constexpr backend::OpeningStep opening[] = {
    {GLWindowStep::CreateWindow, createWindow},
    {GLWindowStep::ChoosePixelFormat, choosePixelFormat},
    {GLWindowStep::CreateContext, createContext},
    {GLWindowStep::MakeCurrent, makeCurrent},
};
const std::span<const backend::OpeningStep> backend::openingSteps = opening;

static constexpr backend::ClosingStep closing[] = {
    {GLWindowStep::ReleaseCurrent, releaseCurrent},
    {GLWindowStep::DeleteContext, deleteContext},
    {GLWindowStep::DestroyWindow, destroyWindow},
};
const std::span<const backend::ClosingStep> backend::closingSteps = closing;

void backend::showWindow(PlatformWindow* window)
{
    SDL_ShowWindow(window->window);
    SDL_RaiseWindow(window->window);
}

void backend::swapBuffers(PlatformDeviceContext* deviceContext)
{
    if (deviceContext)
        SDL_GL_SwapWindow(asWindow(deviceContext)->window);
}

bool backend::presentWithoutWaiting() { return SDL_GL_SetSwapInterval(0) == 0; }

void backend::getClientSize(PlatformWindow* window, int& width, int& height)
{
    width = 0;
    height = 0;
    if (window)
        SDL_GetWindowSize(window->window, &width, &height);
}
