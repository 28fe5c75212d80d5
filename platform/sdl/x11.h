#pragma once

// Internal to the SDL2 backend: what it does on X11 itself, before SDL
// starts and when the server goes away.

// The X server DISPLAY names, as found before SDL starts.
enum class XDisplay {
    Usable,
    Absent, // nothing answers there, or DISPLAY is not set
    Silent, // a server that takes the connection but does not answer (stopped)
};
// Waits five seconds at most for the server's answer, and as long for a
// server that turns the connection away; a usable server is held by a
// client of ours until endXDisplayCheck.
XDisplay checkXDisplay();
// Once SDL has its own connection (or will not get one).
void endXDisplayCheck();

// While SDL runs on X11: a server that goes away ends the program with the
// program's own line and exit code 1.
void watchXServer();
void stopWatchingXServer();
