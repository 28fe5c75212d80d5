// SDL2 backend, X11: a look at the X server the environment names before
// SDL starts, and the program's own line when that server goes away.
// Xlib waits for ever on a server that takes the connection and does not
// answer (a stopped one), and a bare server that has just lost its last
// client turns the next one away while it resets; a client of ours holds
// the server from the first answer until SDL has its own connection.

#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sdl/x11.h"

// How long a server has to answer, and to take a connection it turned away
// while busy: a busy server answers within milliseconds, one on a machine
// at a load of 100 within a second, a stopped one never.
static constexpr std::chrono::milliseconds answerPatience{5000};
static constexpr std::chrono::milliseconds retryPause{50};

static std::string displayName()
{
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

// A display of this machine whose socket is not there: no server to wait for.
static bool localSocketMissing(const std::string& name)
{
    char* host = nullptr;
    int display = 0;
    if (!xcb_parse_display(name.c_str(), &host, &display, nullptr))
        return true;
    const bool local = host[0] == '\0' || std::string(host) == "unix";
    std::free(host);
    struct stat socket {};
    return local && stat(("/tmp/.X11-unix/X" + std::to_string(display)).c_str(), &socket) != 0;
}

// One check's connecting, done apart from the program so that a server that
// never answers cannot hold it; the connection goes with the check when the
// program has stopped waiting.
struct Connecting {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    xcb_connection_t* connection = nullptr; // the answered connection, when done
};

static void connectUntil(std::shared_ptr<Connecting> attempt, std::string name,
                         std::chrono::steady_clock::time_point deadline)
{
    xcb_connection_t* connection = nullptr;
    for (;;) {
        connection = xcb_connect(name.c_str(), nullptr);
        if (!xcb_connection_has_error(connection))
            break;
        xcb_disconnect(connection);
        connection = nullptr;
        if (std::chrono::steady_clock::now() + retryPause >= deadline || localSocketMissing(name))
            break;
        std::this_thread::sleep_for(retryPause);
    }
    std::lock_guard<std::mutex> hold(attempt->lock);
    if (attempt->abandoned) {
        if (connection)
            xcb_disconnect(connection);
        return;
    }
    attempt->connection = connection;
    attempt->done = true;
    attempt->finished.notify_one();
}

static xcb_connection_t* holdingClient = nullptr;

XDisplay checkXDisplay()
{
    const std::string name = displayName();
    if (name.empty() || localSocketMissing(name))
        return XDisplay::Absent;
    auto attempt = std::make_shared<Connecting>();
    const auto deadline = std::chrono::steady_clock::now() + answerPatience;
    std::thread(connectUntil, attempt, name, deadline).detach();
    std::unique_lock<std::mutex> hold(attempt->lock);
    if (!attempt->finished.wait_until(hold, deadline + retryPause, [&] { return attempt->done; })) {
        attempt->abandoned = true;
        return XDisplay::Silent;
    }
    if (!attempt->connection)
        return XDisplay::Absent;
    endXDisplayCheck();
    holdingClient = attempt->connection;
    return XDisplay::Usable;
}

void endXDisplayCheck()
{
    if (holdingClient)
        xcb_disconnect(holdingClient);
    holdingClient = nullptr;
}

static XIOErrorHandler programsHandler = nullptr;
static bool watching = false;
static pid_t program = 0;

// Xlib's own handler says more than a user needs and ends with 1 as well.
// A process forked to show a message box ends quietly: the program says it.
static int endForLostServer(Display*)
{
    if (getpid() == program)
        std::fprintf(stderr, "Ghosttrail lost its display: the X server at DISPLAY=%s went away.\n",
                     displayName().c_str());
    std::_Exit(1);
}

void watchXServer()
{
    if (!watching)
        programsHandler = XSetIOErrorHandler(endForLostServer);
    program = getpid();
    watching = true;
}

void stopWatchingXServer()
{
    if (watching)
        XSetIOErrorHandler(programsHandler);
    watching = false;
}
