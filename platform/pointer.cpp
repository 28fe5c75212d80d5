/*
 * Sends each pointer call to the handed-in pointer or, when there is none, to the backend.
 */
#include "platform/pointer.h"

#include "platform/backend.h"

static HandSetPointer* handedIn = nullptr;

void handInPointer(HandSetPointer* pointer) { handedIn = pointer; }

int showPointer(bool show)
{
    // The result is the updated count: from 0, a hide gives -1 and the next show 0.
    if (handedIn)
        return handedIn->shownCount += show ? 1 : -1;
    return backend::showPointer(show);
}

void getPointerPosition(int& x, int& y)
{
    if (handedIn) {
        x = handedIn->x;
        y = handedIn->y;
        ++handedIn->reads;
        return;
    }
    backend::getPointerPosition(x, y);
}

void setPointerPosition(int x, int y)
{
    if (handedIn) {
        handedIn->x = x;
        handedIn->y = y;
        return;
    }
    backend::setPointerPosition(x, y);
}
