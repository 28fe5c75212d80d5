#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/gl_window.h"

// A scripted stand-in for the parts of the platform a test cannot drive:
// message boxes are recorded and answered from a list, any single step of
// opening or closing a window can be made to fail, and the clocks, the
// pointer and the message queue can be driven by hand. Everything not
// scripted goes to the real platform, so a test can run real frames in a
// real window on scripted time.

struct RecordedMessageBox {
    std::string text;
    std::string caption;
    MessageButtons buttons;
    MessageIcon icon;
};

// A window as openGLWindow was asked for it.
struct CreatedWindow {
    int width;
    int height;
    int colorBits;
    bool fullscreen;
};

struct PlatformScript {
    // Message boxes: every box is recorded; Yes/No boxes take the next answer
    // (No when the list is empty), OK boxes return Ok.
    std::vector<RecordedMessageBox> messageBoxes;
    std::deque<MessageAnswer> answers;
    // When set, called as each box is recorded, before it is answered.
    std::function<void()> onMessageBox;
    // When set, no box can be shown, as on a display without fonts: each goes
    // to standard error and answers None.
    bool messageBoxesCannotBeShown = false;

    // Window steps: the named step fails. An opening step then makes nothing;
    // a teardown step still takes its object down but reports failure.
    GLWindowStep failingStep = GLWindowStep::None;
    // When set, changeDisplayMode returns this instead of asking the display.
    bool scriptDisplayChange = false;
    DisplayChange displayChangeResult = DisplayChange::Successful;
    // Every window opened while the script is installed, in order.
    std::vector<CreatedWindow> createdWindows;

    // Clocks.
    bool scriptClocks = false;
    bool hasPerformanceCounter = true;
    int64_t ticksPerSecond = 1000000;
    int64_t counter = 0;
    uint32_t milliseconds = 0;

    // Pointer.
    bool scriptPointer = false;
    int pointerX = 0;
    int pointerY = 0;
    int pointerCount = 0;  // the show/hide counter while the pointer is scripted
    int pointerReads = 0;  // getPointerPosition calls while the pointer is scripted

    // Message queue: queued messages come before real ones. A message of kind
    // Other with param -1 ends a batch: the queue reads as empty once there,
    // so the main loop runs one frame between batches.
    std::deque<WindowMessage> messages;

    // Counted by swapBuffers, which first calls onPresent (when set) with
    // the frame's context still current, so a test can look at each frame.
    int presentedFrames = 0;
    std::function<void()> onPresent;
};

constexpr WindowMessage endOfBatch() { return WindowMessage{MessageKind::Other, -1, 0, 0}; }

// Installs the script (null: back to the real platform only).
void installPlatformScript(PlatformScript* script);
PlatformScript* platformScript();
