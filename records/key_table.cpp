/*
 * Turns key messages into the flags a frame reads: after a press, releases wait in upHeldBack
 * until keysSeenByFrame applies them and starts a new record.
 */
#include "records/key_table.h"

KeyTable keyTable{};
KeyEvents keyEvents{};

void pressKey(size_t code)
{
    keyTable[code] = true;
    keyEvents.downSinceFrame = true;
    // Pressing again cancels this key's waiting release, so keysSeenByFrame leaves it down.
    keyEvents.upHeldBack[code] = false;
}

void releaseKey(size_t code)
{
    if (keyEvents.downSinceFrame) {
        keyEvents.upHeldBack[code] = true;
        keyEvents.anyUpHeldBack = true;
    } else {
        keyTable[code] = false;
    }
}

bool keyUpsHeldBack() { return keyEvents.anyUpHeldBack; }

void keysSeenByFrame()
{
    for (size_t code = 0; code < keyTable.size(); ++code)
        if (keyEvents.upHeldBack[code])
            keyTable[code] = false;
    keyEvents = KeyEvents{};
}

bool takeKey(int code)
{
    if (!keyTable[code])
        return false;
    keyTable[code] = false;
    return true;
}
