#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/script.h"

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

// Control characters become spaces: a caption can be a file path taken from
// a model file, and it must neither break the line nor drive the terminal.
static std::string printable(const char* text)
{
    std::string line(text);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return line;
}

static MessageAnswer writeToStandardError(const char* text, const char* caption)
{
    std::fprintf(stderr, "Ghosttrail could not show the message box \"%s\"; it says:\n    %s\n",
                 printable(caption).c_str(), printable(text).c_str());
    std::fflush(stderr);
    return MessageAnswer::None;
}

MessageAnswer showMessageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon icon)
{
    if (PlatformScript* script = platformScript()) {
        script->messageBoxes.push_back({text, caption, buttons, icon});
        if (script->onMessageBox)
            script->onMessageBox();
        if (script->messageBoxesCannotBeShown)
            return writeToStandardError(text, caption);
        if (buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        MessageAnswer answer = MessageAnswer::No;
        if (!script->answers.empty()) {
            answer = script->answers.front();
            script->answers.pop_front();
        }
        return answer;
    }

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
        return writeToStandardError(text, caption);
    if (!yesNo)
        return MessageAnswer::Ok;
    return pressed == 1 ? MessageAnswer::Yes : pressed == 2 ? MessageAnswer::No : MessageAnswer::None;
}
