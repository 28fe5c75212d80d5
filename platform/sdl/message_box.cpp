// SDL2 backend: the message boxes of platform/message_box.h.
// Implemented: OK and Yes/No boxes without an owner window, with the error,
// warning and information icons.
// Missing: a question icon (SDL has none; questions show the information
// icon). A box SDL cannot show reports so, and the caller writes it to
// standard error.

#include <SDL.h>

#include "platform/backend.h"

static Uint32 iconFlags(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Information:
    case MessageIcon::Question: // SDL has no question icon
        return SDL_MESSAGEBOX_INFORMATION;
    case MessageIcon::None:
        break;
    }
    return 0;
}

bool backend::showMessageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon icon,
                             MessageAnswer& answer)
{
    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
    };
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"},
    };
    const bool yesNo = buttons == MessageButtons::YesNo;
    SDL_MessageBoxData box{};
    box.flags = iconFlags(icon);
    box.window = nullptr; // no owner window
    box.title = caption;
    box.message = text;
    box.numbuttons = yesNo ? 2 : 1;
    box.buttons = yesNo ? yesNoButtons : okButton;

    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0)
        return false;
    if (!yesNo)
        answer = MessageAnswer::Ok;
    else
        answer = pressed == 1 ? MessageAnswer::Yes : pressed == 2 ? MessageAnswer::No : MessageAnswer::None;
    return true;
}
