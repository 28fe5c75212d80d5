#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/sdl/sdl_state.h"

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

static bool refuse(bool driverStarted)
{
    std::fprintf(stderr, "%s\n", missingDisplayLine(driverStarted).c_str());
    return false;
}

bool backend::startWindowSystem()
{
    if (sdl.videoReady)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return refuse(false);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !showsWindows(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return refuse(true);
    }
    SDL_DisableScreenSaver();
    sdl.videoReady = true;
    return true;
}

bool backend::registerWindowClass()
{
    return backend::startWindowSystem();
}

// The window system stays up from the first registration to the end of
// the program: restarting it on every F1 would forget the keys held down
// (their releases would then never arrive) and the keyboard's repeat.
bool backend::unregisterWindowClass() { return true; }

void backend::quitWindowSystem()
{
    if (sdl.videoReady) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        sdl.videoReady = false;
        sdl.pointerRelative = false;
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

// The next fullscreen window takes the last mode set, or the window
// system's choice when there was none.
void backend::assumeDisplayChange(DisplayChange result)
{
    sdl.fullscreenModePending = result == DisplayChange::Successful;
}

void backend::restoreDisplayMode()
{
    sdl.fullscreenModePending = false;
    if (sdl.window && sdl.window->fullscreen && sdl.window->window)
        SDL_SetWindowFullscreen(sdl.window->window, 0);
}

static void applyPixelFormat(const PixelFormatRequest& request)
{
    const int channelBits = request.colorBits <= 16 ? 5 : 8;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, request.doubleBuffer ? 1 : 0);
}

PlatformWindow* backend::createWindow(const char* title, int width, int height, bool fullscreen,
                                      const PixelFormatRequest& request)
{
    if (!sdl.videoReady || sdl.window)
        return nullptr;
    if (fullscreen && !sdl.fullscreenModePending)
        return nullptr;

    applyPixelFormat(request);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (fullscreen)
        flags |= SDL_WINDOW_BORDERLESS;
    else
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(title, 0, 0, width, height, flags);
    if (!window)
        return nullptr;
    if (fullscreen) {
        if (SDL_SetWindowDisplayMode(window, &sdl.fullscreenMode) != 0 ||
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
            SDL_DestroyWindow(window);
            return nullptr;
        }
    }
    // A window manager then keeps the window from growing past what a new
    // one may be; messages.cpp holds it there against other clients.
    SDL_SetWindowMaximumSize(window, largestWindowSide, largestWindowSide);
    loadWindowIcon(window);

    sdl.window = new PlatformWindow{window, fullscreen};
    return sdl.window;
}

bool backend::destroyWindow(PlatformWindow* window)
{
    if (!window || window != sdl.window)
        return false;
    SDL_DestroyWindow(window->window);
    delete window;
    sdl.window = nullptr;
    return true;
}

PlatformDeviceContext* backend::getDeviceContext(PlatformWindow* window)
{
    if (!window)
        return nullptr;
    return asDeviceContext(window);
}

bool backend::releaseDeviceContext(PlatformWindow* window, PlatformDeviceContext* deviceContext)
{
    return window && asWindow(deviceContext) == window;
}

int backend::choosePixelFormat(PlatformDeviceContext* deviceContext, const PixelFormatRequest& request)
{
    if (!deviceContext)
        return 0;
    // The window was made with this request; format 1 names it.
    return request.colorBits > 0 ? 1 : 0;
}

bool backend::setPixelFormat(PlatformDeviceContext* deviceContext, int format)
{
    return deviceContext && format == 1;
}

PlatformGLContext* backend::createGLContext(PlatformDeviceContext* deviceContext)
{
    if (!deviceContext)
        return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(asWindow(deviceContext)->window);
    // Creating makes it current in SDL; current-ness is the next step's job.
    if (context)
        SDL_GL_MakeCurrent(asWindow(deviceContext)->window, nullptr);
    return static_cast<PlatformGLContext*>(context);
}

bool backend::makeGLContextCurrent(PlatformDeviceContext* deviceContext, PlatformGLContext* context)
{
    if (!context)
        return SDL_GL_MakeCurrent(sdl.window ? sdl.window->window : nullptr, nullptr) == 0;
    if (!deviceContext)
        return false;
    return SDL_GL_MakeCurrent(asWindow(deviceContext)->window, static_cast<SDL_GLContext>(context)) == 0;
}

bool backend::deleteGLContext(PlatformGLContext* context)
{
    if (!context)
        return false;
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    return true;
}

void backend::showWindow(PlatformWindow* window)
{
    if (!window)
        return;
    SDL_ShowWindow(window->window);
    SDL_RaiseWindow(window->window);
}

void backend::swapBuffers(PlatformDeviceContext* deviceContext)
{
    if (deviceContext)
        SDL_GL_SwapWindow(asWindow(deviceContext)->window);
}

void backend::getClientSize(PlatformWindow* window, int& width, int& height)
{
    width = 0;
    height = 0;
    if (window)
        SDL_GetWindowSize(window->window, &width, &height);
}
