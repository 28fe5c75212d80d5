// Win32 backend: the message boxes of platform/message_box.h.
// Implemented: MessageBoxA without an owner window, every icon, texts
// converted to Windows-1250.
// Missing: letters Windows-1250 lacks (they show as '?').

#include <windows.h>

#include "platform/backend.h"
#include "platform/win32/text.h"

static UINT iconFlags(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return MB_ICONERROR;
    case MessageIcon::Warning:
        return MB_ICONWARNING;
    case MessageIcon::Information:
        return MB_ICONINFORMATION;
    case MessageIcon::Question:
        return MB_ICONQUESTION;
    case MessageIcon::None:
        break;
    }
    return 0;
}

bool backend::showMessageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon icon,
                             MessageAnswer& answer)
{
    const UINT buttonFlags = buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
    const int pressed = MessageBoxA(nullptr, toWindows1250(text).c_str(), toWindows1250(caption).c_str(),
                                    buttonFlags | iconFlags(icon));
    switch (pressed) {
    case 0:
        return false;
    case IDOK:
        answer = MessageAnswer::Ok;
        break;
    case IDYES:
        answer = MessageAnswer::Yes;
        break;
    case IDNO:
        answer = MessageAnswer::No;
        break;
    default:
        answer = MessageAnswer::None;
        break;
    }
    return true;
}
