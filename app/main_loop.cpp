#include "app/main_loop.h"

#include <optional>

#include "app/render_window.h"
#include "app/settings_file.h"
#include "app/window_procedure.h"
#include "platform/message_box.h"
#include "platform/virtual_keys.h"
#include "records/key_table.h"

static void askFullscreen()
{
    const MessageAnswer answer =
        settings.english ? showMessageBox("Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
                                          MessageButtons::YesNo, MessageIcon::Question)
                         : showMessageBox("Cela obrazovka?", "Nastavenie obrazovky (pocas behu pomocou F1)",
                                          MessageButtons::YesNo, MessageIcon::Question);
    // Yes is fullscreen even after an earlier "fullscreen = no" line. A
    // question left unanswered (it could not be shown) counts as No: a window
    // leaves the desktop as it is and can still go fullscreen on F1.
    settings.fullscreen = answer == MessageAnswer::Yes;
}

static bool openFromSettings()
{
    return openRenderWindow(windowTitle, settings.width, settings.height, settings.colorBits, settings.fullscreen);
}

// F1: the scene and window go, and come back with fullscreen inverted. The
// key table and the settings stay as they are.
static bool rebuildToggled()
{
    scene.reset();
    closeRenderWindow();
    settings.fullscreen = !settings.fullscreen;
    return openFromSettings();
}

// A key or button that goes down after a key-up the next frame is still to
// see waits for that frame: so every frame sees the keys as they were at one
// moment, and a key tapped twice between two frames acts twice.
static bool waitsForNextFrame(const WindowMessage& message)
{
    const bool press = message.kind == MessageKind::KeyDown || message.kind == MessageKind::LButtonDown ||
                       message.kind == MessageKind::RButtonDown;
    return press && keyUpsHeldBack();
}

int runProgram()
{
    if (readSettings())
        askFullscreen();
    if (!openFromSettings())
        return 0;

    WindowMessage message;
    std::optional<WindowMessage> afterFrame;
    bool quit = false;
    for (;;) {
        if (!afterFrame && peekMessage(message)) {
            if (message.kind == MessageKind::Quit)
                break;
            if (!waitsForNextFrame(message)) {
                handleWindowMessage(message);
                continue;
            }
            afterFrame = message;
        }

        if (renderWindow.active && scene)
            scene->drawFrame();
        if (keyTable[vk::Escape])
            quit = true;
        else
            swapBuffers(renderWindow.gl.deviceContext);

        if (keyTable[vk::F1]) {
            keyTable[vk::F1] = false;
            if (!rebuildToggled())
                return 0;
        }
        keysSeenByFrame();
        if (afterFrame) {
            handleWindowMessage(*afterFrame);
            afterFrame.reset();
        }
        if (quit) {
            message = WindowMessage{MessageKind::Quit, 0, 0, 0};
            break;
        }
    }

    scene.reset();
    closeRenderWindow();
    return message.param;
}
