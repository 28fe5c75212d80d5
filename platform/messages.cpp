/*
 * Merges three message sources, in this order: posted messages, the installed script's queue, the
 * window system's.
 */
#include "platform/messages.h"

#include "platform/backend.h"
#include "platform/script.h"

bool peekMessage(WindowMessage& message)
{
    if (backend::takePostedMessage(message))
        return true;
    if (PlatformScript* script = platformScript(); script && !script->messages.empty()) {
        message = script->messages.front();
        script->messages.pop_front();
        // The marker is popped as well, so the next call goes on to the following batch.
        const WindowMessage batchEnd = endOfBatch();
        return !(message.kind == batchEnd.kind && message.param == batchEnd.param);
    }
    return backend::peekMessage(message);
}

void postQuitMessage(int exitCode) { backend::postQuitMessage(exitCode); }
