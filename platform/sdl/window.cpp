// SDL2 backend: the window system, display modes and GL windows of
// platform/window.h and platform/gl_window.h.
// Implemented: starting the video subsystem (only drivers that show windows
// count, each tried once its display was seen to serve), one window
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
#include "platform/sdl/signals.h"
#include "platform/sdl/wayland.h"
#include "platform/sdl/x11.h"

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

// NAME=value as a user would type it, in quotes where the value has a space.
static std::string assignment(const char* name)
{
    const std::string value = environmentValue(name);
    const bool quoted = value.find(' ') != std::string::npos;
    return std::string(name) + "=" + (quoted ? "\"" + value + "\"" : value);
}

static bool refuse(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}

// The drivers SDL_VIDEODRIVER asks for, as SDL reads it: names apart by
// commas, each matched whole against SDL's own names in any case; names SDL
// does not have are passed over. Without it every driver SDL has, in its order.
struct DriverRequest {
    bool forced = false;         // SDL_VIDEODRIVER is set
    bool namedHidden = false;    // it names a driver that shows no windows
    std::vector<std::string> windowSystems; // SDL's names, in order, each once
};

static DriverRequest requestedDrivers()
{
    DriverRequest request;
    std::vector<std::string> names;
    const std::string forced = environmentValue("SDL_VIDEODRIVER");
    request.forced = !forced.empty();
    for (size_t start = 0; request.forced && start <= forced.size();) {
        const size_t end = std::min(forced.find(',', start), forced.size());
        names.push_back(forced.substr(start, end - start));
        start = end + 1;
    }
    for (int i = 0; !request.forced && i < SDL_GetNumVideoDrivers(); ++i)
        names.emplace_back(SDL_GetVideoDriver(i));
    for (const std::string& name : names) {
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const char* driver = SDL_GetVideoDriver(i);
            if (SDL_strcasecmp(driver, name.c_str()) != 0)
                continue;
            if (!showsWindows(driver))
                request.namedHidden = true;
            else if (std::find(request.windowSystems.begin(), request.windowSystems.end(), driver) ==
                     request.windowSystems.end())
                request.windowSystems.emplace_back(driver);
        }
    }
    return request;
}

// Why a Wayland display that SDL must not try cannot serve, where more can
// be said than that nothing answers.
static std::string unusableWaylandLine(WaylandDisplay display)
{
    const std::string name = "WAYLAND_DISPLAY=" + waylandDisplayName();
    switch (display) {
    case WaylandDisplay::Unnamed:
        return "Ghosttrail cannot find the Wayland display " + name +
               ": XDG_RUNTIME_DIR, the folder of its socket, is not set to an absolute path.";
    case WaylandDisplay::Seatless:
        return "Ghosttrail needs a keyboard and a mouse, but the Wayland compositor at " + name +
               " has no seat (no keyboard, no pointer).";
    case WaylandDisplay::Silent:
        return "Ghosttrail needs a display, but the Wayland compositor at " + name +
               " takes the connection and does not answer.";
    case WaylandDisplay::Usable:
    case WaylandDisplay::Absent:
        break;
    }
    return "";
}

// Whether the driver's display can serve, looked at before SDL tries it:
// SDL would wait for ever on a display that does not answer, and crash on
// a compositor without a seat. whyNot: a line of its own, where there is
// more to say than that nothing answers. No socket name for Wayland is
// worth a word only where Wayland was asked for.
static bool displayServes(const std::string& driver, const DriverRequest& request, std::string& whyNot)
{
    if (driver == "wayland") {
        const WaylandDisplay display = checkWaylandDisplay();
        if (display != WaylandDisplay::Unnamed || request.forced)
            whyNot = unusableWaylandLine(display);
        return display == WaylandDisplay::Usable;
    }
    if (driver == "x11") {
        const XDisplay display = checkXDisplay();
        if (display == XDisplay::Silent)
            whyNot = "Ghosttrail needs a display, but the X server at " + assignment("DISPLAY") +
                     " takes the connection and does not answer.";
        return display == XDisplay::Usable;
    }
    return true;
}

// One line for the user when no driver served: what to set, or what to change.
static std::string missingDisplayLine(const DriverRequest& request, const std::vector<std::string>& tried)
{
    const std::string choose = ": unset SDL_VIDEODRIVER, or set it to x11 or wayland.";
    if (request.forced && request.windowSystems.empty())
        return "Ghosttrail needs a display it can open a window on, but " + assignment("SDL_VIDEODRIVER") +
               (request.namedHidden ? " picks one that shows nothing" : " names no video driver SDL has") +
               choose;
    std::string displays;
    for (const std::string& driver : tried) {
        std::string display;
        if (driver == "x11" && !environmentValue("DISPLAY").empty())
            display = assignment("DISPLAY");
        if (driver == "wayland" && (request.forced || !environmentValue("WAYLAND_DISPLAY").empty()))
            display = "WAYLAND_DISPLAY=" + waylandDisplayName();
        if (!display.empty())
            displays += (displays.empty() ? "" : " or ") + display;
    }
    if (displays.empty() || (environmentValue("DISPLAY").empty() && environmentValue("WAYLAND_DISPLAY").empty()))
        return "Ghosttrail needs a display: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to the screen to "
               "open its window on.";
    return "Ghosttrail needs a display, but none answers at " + displays +
           (request.forced ? ", which " + assignment("SDL_VIDEODRIVER") + " asks for." : ".");
}

// SDL tries the drivers it may in turn, as SDL itself would, but each only
// once its display was seen to serve; SDL is then told to start that one
// alone. With none left the program says why.
static bool startFirstDriverThatServes()
{
    const DriverRequest request = requestedDrivers();
    // Keeps libdecor from complaining where it has nothing to draw
    // decorations with: the window is undecorated either way.
    if (!libdecorCanDraw())
        SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    std::vector<std::string> tried;
    std::string whyNot;
    for (const std::string& driver : request.windowSystems) {
        tried.push_back(driver);
        std::string why;
        if (displayServes(driver, request, why)) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
            const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            endXDisplayCheck();
            if (started)
                return true;
            why = "Ghosttrail could not start SDL's " + driver + " video driver: " + SDL_GetError();
        }
        if (whyNot.empty())
            whyNot = why;
    }
    return refuse(whyNot.empty() ? missingDisplayLine(request, tried) : whyNot);
}

bool backend::startWindowSystem()
{
    if (sdl.videoReady)
        return true;
    // What an earlier start of the window system decided does not hold now.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    catchEndingSignals();
    if (!startFirstDriverThatServes()) {
        releaseEndingSignals();
        return false;
    }
    SDL_DisableScreenSaver();
    const char* driver = SDL_GetCurrentVideoDriver();
    sdl.onWayland = SDL_strcmp(driver, "wayland") == 0;
    if (SDL_strcmp(driver, "x11") == 0)
        watchXServer();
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
        forgetWaylandKeyboard();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        stopWatchingXServer();
        releaseEndingSignals();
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
    // Any GL from 1.1 up: SDL asks for 2.1 unless told, and a context below
    // that would never be made, where the seed's techniques need only 1.1
    // and the others say what they lack.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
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
