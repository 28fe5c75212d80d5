#pragma once

#include <cstdint>

// Window-system events, turned into the messages of a window procedure.
// Key messages carry Windows virtual-key codes.

enum class MessageKind {
    Quit,         // param: exit code
    Activate,     // param: 1 while minimised, 0 otherwise
    Close,
    KeyDown,      // param: virtual-key code; repeats while the key is held
    KeyUp,        // param: virtual-key code
    LButtonDown,
    LButtonUp,
    RButtonDown,
    RButtonUp,
    Size,         // width, height: the new client size
    Other,        // anything the program does not handle
};

struct WindowMessage {
    MessageKind kind = MessageKind::Other;
    int param = 0;
    int width = 0;
    int height = 0;
};

// Takes the next waiting message without waiting; false when there is none.
bool peekMessage(WindowMessage& message);
// Queues a Quit message carrying the exit code.
void postQuitMessage(int exitCode);
