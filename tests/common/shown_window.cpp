#include "tests/common/shown_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <thread>

// Whether a top-level window of that name stands mapped on the screen.
static bool windowIsShown(Display* display, const char* name)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        // SDL names its windows in UTF-8, which XFetchName does not return.
        XTextProperty title{};
        XWindowAttributes attributes;
        if (XGetWMName(display, children[i], &title) && title.value) {
            shown = title.nitems == std::strlen(name) && std::memcmp(title.value, name, title.nitems) == 0 &&
                    XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable;
            XFree(title.value);
        }
    }
    if (children)
        XFree(children);
    return shown;
}

bool waitUntilWindowIsShown(const char* name, std::chrono::seconds patience)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // A window that goes while it is looked at is no error of the watcher's.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const auto deadline = std::chrono::steady_clock::now() + patience;
    bool shown = false;
    while (!(shown = windowIsShown(display, name)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    XCloseDisplay(display);
    return shown;
}
