#include "platform/backend.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_state.h"

// The large icon is looked up under the system's logo number, which the
// program's resources do not hold; the small one is the program's own.
constexpr WORD largeIconResource = 32517;
constexpr WORD smallIconResource = 103;

// Windows has no window system to start: the program's module handle is
// all the window class needs.
bool backend::startWindowSystem()
{
    win32.instance = GetModuleHandleA(nullptr);
    return true;
}

void backend::quitWindowSystem() {}

bool backend::registerWindowClass()
{
    if (win32.classRegistered)
        return true;
    startWindowSystem();
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = win32.instance;
    windowClass.hIcon = LoadIconA(win32.instance, MAKEINTRESOURCEA(largeIconResource));
    windowClass.lpszClassName = windowClassName;
    windowClass.hIconSm = LoadIconA(win32.instance, MAKEINTRESOURCEA(smallIconResource));
    win32.classRegistered = RegisterClassExA(&windowClass) != 0;
    return win32.classRegistered;
}

// A class that was never registered has nothing to take down.
bool backend::unregisterWindowClass()
{
    if (!win32.classRegistered)
        return true;
    win32.classRegistered = false;
    return UnregisterClassA(windowClassName, win32.instance) != 0;
}

static DisplayChange displayChangeOf(LONG result)
{
    switch (result) {
    case DISP_CHANGE_SUCCESSFUL: return DisplayChange::Successful;
    case DISP_CHANGE_RESTART: return DisplayChange::Restart;
    case DISP_CHANGE_BADFLAGS: return DisplayChange::BadFlags;
    case DISP_CHANGE_BADMODE: return DisplayChange::BadMode;
    case DISP_CHANGE_FAILED: return DisplayChange::Failed;
    case DISP_CHANGE_NOTUPDATED: return DisplayChange::NotUpdated;
    // Like a bad parameter, any other refusal has no message of its own.
    default: return DisplayChange::BadParam;
    }
}

DisplayChange backend::changeDisplayMode(int width, int height, int bits)
{
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(bits);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    return displayChangeOf(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN));
}

// A fullscreen window needs nothing from the mode change but its styles.
void backend::assumeDisplayChange(DisplayChange) {}

void backend::restoreDisplayMode() { ChangeDisplaySettingsA(nullptr, 0); }

PlatformWindow* backend::createWindow(const char* title, int width, int height, bool fullscreen,
                                      const PixelFormatRequest&)
{
    const DWORD style = fullscreen ? WS_POPUP : WS_OVERLAPPEDWINDOW;
    const DWORD extendedStyle = fullscreen ? WS_EX_APPWINDOW : WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    HWND window = CreateWindowExA(extendedStyle, windowClassName, toWindows1250(title).c_str(),
                                  style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, win32.instance, nullptr);
    return reinterpret_cast<PlatformWindow*>(window);
}

bool backend::destroyWindow(PlatformWindow* window) { return window && DestroyWindow(asHandle(window)) != 0; }

PlatformDeviceContext* backend::getDeviceContext(PlatformWindow* window)
{
    if (!window)
        return nullptr;
    return reinterpret_cast<PlatformDeviceContext*>(GetDC(asHandle(window)));
}

bool backend::releaseDeviceContext(PlatformWindow* window, PlatformDeviceContext* deviceContext)
{
    return window && ReleaseDC(asHandle(window), asHandle(deviceContext)) == 1;
}

int backend::choosePixelFormat(PlatformDeviceContext* deviceContext, const PixelFormatRequest& request)
{
    if (!deviceContext || request.colorBits <= 0)
        return 0;
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (request.doubleBuffer ? PFD_DOUBLEBUFFER : 0);
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = static_cast<BYTE>(request.colorBits);
    format.cDepthBits = static_cast<BYTE>(request.depthBits);
    format.iLayerType = PFD_MAIN_PLANE;
    return ChoosePixelFormat(asHandle(deviceContext), &format);
}

bool backend::setPixelFormat(PlatformDeviceContext* deviceContext, int format)
{
    if (!deviceContext || format <= 0)
        return false;
    PIXELFORMATDESCRIPTOR described{};
    DescribePixelFormat(asHandle(deviceContext), format, sizeof described, &described);
    return SetPixelFormat(asHandle(deviceContext), format, &described) != 0;
}

PlatformGLContext* backend::createGLContext(PlatformDeviceContext* deviceContext)
{
    if (!deviceContext)
        return nullptr;
    return reinterpret_cast<PlatformGLContext*>(wglCreateContext(asHandle(deviceContext)));
}

bool backend::makeGLContextCurrent(PlatformDeviceContext* deviceContext, PlatformGLContext* context)
{
    // Releasing when no context is current has nothing to do; some drivers
    // report that as a failure.
    if (!context && !wglGetCurrentContext())
        return true;
    return wglMakeCurrent(asHandle(deviceContext), asHandle(context)) != 0;
}

bool backend::deleteGLContext(PlatformGLContext* context)
{
    return context && wglDeleteContext(asHandle(context)) != 0;
}

void backend::showWindow(PlatformWindow* window)
{
    if (!window)
        return;
    ShowWindow(asHandle(window), SW_SHOW);
    SetForegroundWindow(asHandle(window));
    SetFocus(asHandle(window));
}

void backend::swapBuffers(PlatformDeviceContext* deviceContext)
{
    if (deviceContext)
        SwapBuffers(asHandle(deviceContext));
}

void backend::getClientSize(PlatformWindow* window, int& width, int& height)
{
    RECT client{};
    if (window)
        GetClientRect(asHandle(window), &client);
    width = client.right;
    height = client.bottom;
}
