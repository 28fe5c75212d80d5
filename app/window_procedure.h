#pragma once

#include "platform/messages.h"

// Turns one window message into the key table, the active flag and the
// scene's size, as the render window's procedure.
void handleWindowMessage(const WindowMessage& message);
