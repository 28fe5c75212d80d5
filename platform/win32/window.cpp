// Win32 backend: the window class, display modes and GL windows of
// platform/window.h and platform/gl_window.h.
// Implemented: every step of opening and closing a GL window through the
// window class "OpenGL", GDI and WGL; ChangeDisplaySettingsA; SwapBuffers;
// the client size.
// Missing: a window system to start or quit (the module handle is all the
// class needs).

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
    // The pointer is hidden only while the window has the focus; over the
    // window without it the pointer shows as the arrow.
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconA(win32.instance, MAKEINTRESOURCEA(largeIconResource));
    windowClass.lpszClassName = windowClassName;
    windowClass.hIconSm = LoadIconA(win32.instance, MAKEINTRESOURCEA(smallIconResource));
    win32.classRegistered = RegisterClassExA(&windowClass) != 0;
    return win32.classRegistered;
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

void backend::restoreDisplayMode() { ChangeDisplaySettingsA(nullptr, 0); }

static bool createWindow(const GLWindowRequest& request, GLWindow& window)
{
    const DWORD style = request.fullscreen ? WS_POPUP : WS_OVERLAPPEDWINDOW;
    const DWORD extendedStyle = request.fullscreen ? WS_EX_APPWINDOW : WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    RECT frame{0, 0, request.width, request.height};
    AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    HWND made = CreateWindowExA(extendedStyle, windowClassName, toWindows1250(request.title).c_str(),
                                style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, win32.instance, nullptr);
    window.window = reinterpret_cast<PlatformWindow*>(made);
    return made != nullptr;
}

static bool getDeviceContext(const GLWindowRequest&, GLWindow& window)
{
    window.deviceContext = reinterpret_cast<PlatformDeviceContext*>(GetDC(asHandle(window.window)));
    return window.deviceContext != nullptr;
}

static bool choosePixelFormat(const GLWindowRequest& request, GLWindow& window)
{
    win32.pixelFormat = 0;
    if (request.colorBits <= 0)
        return false;
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = static_cast<BYTE>(request.colorBits);
    format.cDepthBits = 16;
    format.cAccumBits = static_cast<BYTE>(3 * request.accumulationBits);
    format.iLayerType = PFD_MAIN_PLANE;
    win32.pixelFormat = ChoosePixelFormat(asHandle(window.deviceContext), &format);
    return win32.pixelFormat > 0;
}

static bool setPixelFormat(const GLWindowRequest&, GLWindow& window)
{
    PIXELFORMATDESCRIPTOR described{};
    DescribePixelFormat(asHandle(window.deviceContext), win32.pixelFormat, sizeof described, &described);
    return SetPixelFormat(asHandle(window.deviceContext), win32.pixelFormat, &described) != 0;
}

static bool createContext(const GLWindowRequest&, GLWindow& window)
{
    window.context = reinterpret_cast<PlatformGLContext*>(wglCreateContext(asHandle(window.deviceContext)));
    return window.context != nullptr;
}

static bool makeCurrent(const GLWindowRequest&, GLWindow& window)
{
    return wglMakeCurrent(asHandle(window.deviceContext), asHandle(window.context)) != 0;
}

// Releasing when no context is current has nothing to do; some drivers
// report that as a failure.
static bool releaseCurrent(GLWindow&) { return !wglGetCurrentContext() || wglMakeCurrent(nullptr, nullptr) != 0; }

static bool deleteContext(GLWindow& window) { return wglDeleteContext(asHandle(window.context)) != 0; }

static bool releaseDeviceContext(GLWindow& window)
{
    return window.window && ReleaseDC(asHandle(window.window), asHandle(window.deviceContext)) == 1;
}

static bool destroyWindow(GLWindow& window) { return DestroyWindow(asHandle(window.window)) != 0; }

// A class that was never registered has nothing to take down.
static bool unregisterWindowClass(GLWindow&)
{
    if (!win32.classRegistered)
        return true;
    win32.classRegistered = false;
    return UnregisterClassA(windowClassName, win32.instance) != 0;
}

static constexpr backend::OpeningStep opening[] = {
    {GLWindowStep::CreateWindow, createWindow},
    {GLWindowStep::GetDeviceContext, getDeviceContext},
    {GLWindowStep::ChoosePixelFormat, choosePixelFormat},
    {GLWindowStep::SetPixelFormat, setPixelFormat},
    {GLWindowStep::CreateContext, createContext},
    {GLWindowStep::MakeCurrent, makeCurrent},
};
const std::span<const backend::OpeningStep> backend::openingSteps = opening;

static constexpr backend::ClosingStep closing[] = {
    {GLWindowStep::ReleaseCurrent, releaseCurrent},
    {GLWindowStep::DeleteContext, deleteContext},
    {GLWindowStep::ReleaseDeviceContext, releaseDeviceContext},
    {GLWindowStep::DestroyWindow, destroyWindow},
    {GLWindowStep::UnregisterClass, unregisterWindowClass},
};
const std::span<const backend::ClosingStep> backend::closingSteps = closing;

void backend::showWindow(PlatformWindow* window)
{
    ShowWindow(asHandle(window), SW_SHOW);
    SetForegroundWindow(asHandle(window));
    SetFocus(asHandle(window));
}

void backend::swapBuffers(PlatformDeviceContext* deviceContext)
{
    if (deviceContext)
        SwapBuffers(asHandle(deviceContext));
}

// WGL_EXT_swap_control, where the driver has it.
bool backend::presentWithoutWaiting()
{
    using SwapInterval = BOOL(WINAPI*)(int);
    const auto setInterval = reinterpret_cast<SwapInterval>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglSwapIntervalEXT")));
    return setInterval && setInterval(0);
}

void backend::getClientSize(PlatformWindow* window, int& width, int& height)
{
    RECT client{};
    if (window)
        GetClientRect(asHandle(window), &client);
    width = client.right;
    height = client.bottom;
}
