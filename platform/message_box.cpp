/*
 * Shows a message box through the backend or, while a platform script is present, records the box
 * and answers from the script instead. On either path a box that cannot be shown is written to
 * standard error and answered with None.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/script.h"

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

static MessageAnswer scriptedAnswer(PlatformScript& script, MessageButtons buttons)
{
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    // A question uses up the front entry of the queue, and an empty queue means No. Ok boxes have
    // returned by now and consume nothing.
    MessageAnswer answer = MessageAnswer::No;
    if (!script.answers.empty()) {
        answer = script.answers.front();
        script.answers.pop_front();
    }
    return answer;
}

MessageAnswer showMessageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon icon)
{
    if (PlatformScript* script = platformScript()) {
        script->messageBoxes.push_back({text, caption, buttons, icon});
        // The callback already finds this box recorded, and it can still change
        // messageBoxesCannotBeShown or the answers, which are read afterwards.
        if (script->onMessageBox)
            script->onMessageBox();
        if (script->messageBoxesCannotBeShown)
            return writeToStandardError(text, caption);
        return scriptedAnswer(*script, buttons);
    }
    MessageAnswer answer = MessageAnswer::None;
    if (!backend::showMessageBox(text, caption, buttons, icon, answer))
        return writeToStandardError(text, caption);
    return answer;
}
