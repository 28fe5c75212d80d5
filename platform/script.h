#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/gl_window.h"

// A scripted stand-in for what a test cannot drive on a real display:
// message boxes are recorded and answered from a list, any single step of
// opening or closing a GL window can be made to fail, the display can refuse
// a mode as no test screen does, and messages can be queued ahead of the
// window system's. Everything else is the real platform, so a test runs real
// frames in a real window; clocks and the pointer are handed in through
// platform/clock.h and platform/pointer.h.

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
    // When set, changeDisplayMode returns it instead of asking the display,
    // for the refusals no test screen gives.
    std::optional<DisplayChange> displayChange;
    // Every window opened while the script is installed, in order.
    std::vector<CreatedWindow> createdWindows;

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
