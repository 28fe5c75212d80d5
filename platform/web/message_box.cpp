// Browser backend: the message boxes of platform/message_box.h.
// Implemented: OK and Yes/No boxes as the page's own dialogs, with their
// captions, texts and icons; the program waits for the answer while the
// page goes on. Closing a question (Escape) answers None.
// Missing: nothing; a page whose script cannot show dialogs reports so,
// and the caller writes the box to standard error.

#include <emscripten.h>

#include "platform/backend.h"
#include "platform/web/web_state.h"

// -1: no dialog could be shown; otherwise the MessageAnswer.
EM_ASYNC_JS(int, showPageDialog, (const char* text, const char* caption, int yesNo, int icon), {
    return await Module.ghosttrail.showDialog(UTF8ToString(text), UTF8ToString(caption), yesNo !== 0, icon);
});

bool backend::showMessageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon icon,
                             MessageAnswer& answer)
{
    // Keys pressed meanwhile are the dialog's.
    web.dialogOpen = true;
    const int shown = showPageDialog(text, caption, buttons == MessageButtons::YesNo, static_cast<int>(icon));
    web.dialogOpen = false;
    if (shown < 0 || shown > static_cast<int>(MessageAnswer::None))
        return false;
    answer = static_cast<MessageAnswer>(shown);
    return true;
}
