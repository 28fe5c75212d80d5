/*
 * Sorts window messages into shared state, which the main loop reads between messages: keys and
 * mouse buttons go to the key table, sizes straight to the scene.
 */
#include "app/window_procedure.h"

#include "app/render_window.h"
#include "platform/virtual_keys.h"
#include "records/key_table.h"

static void setKey(size_t code, bool down)
{
    if (down)
        pressKey(code);
    else
        releaseKey(code);
}

void handleWindowMessage(const WindowMessage& message)
{
    switch (message.kind) {
    case MessageKind::Activate:
        // Zero means active; with any other value the main loop stops drawing the scene.
        renderWindow.active = message.param == 0;
        break;
    case MessageKind::Close:
        postQuitMessage(0);
        break;
    case MessageKind::KeyDown:
    case MessageKind::KeyUp:
        // The range is checked before the cast, since -1 would turn into a huge index.
        if (message.param >= 0 && message.param < static_cast<int>(keyTable.size()))
            setKey(static_cast<size_t>(message.param), message.kind == MessageKind::KeyDown);
        break;
    case MessageKind::LButtonDown:
    case MessageKind::LButtonUp:
        setKey(vk::LeftButton, message.kind == MessageKind::LButtonDown);
        break;
    case MessageKind::RButtonDown:
    case MessageKind::RButtonUp:
        setKey(vk::RightButton, message.kind == MessageKind::RButtonDown);
        break;
    case MessageKind::Size:
        // A size can arrive while no scene exists.
        if (scene)
            scene->resize(message.width, message.height);
        break;
    case MessageKind::Quit:
    case MessageKind::Other:
        break;
    }
}
