#pragma once

#include <array>
#include <cstddef>

// One flag per Windows virtual-key code, true from key-down until key-up.
// Index 1 is the left mouse button, 2 the right one.
using KeyTable = std::array<bool, 256>;

extern KeyTable keyTable;

// Key-downs and key-ups arrive between frames. A tap whose down and up both
// come before the next frame would leave nothing for that frame to read, so
// the up of a key that no frame has seen down yet is held back until one
// has. A key held across frames goes up at its key-up, as it always did.
struct KeyEvents {
    std::array<bool, 256> downSinceFrame{};
    std::array<bool, 256> upHeldBack{};
};

extern KeyEvents keyEvents;

void pressKey(size_t code);
void releaseKey(size_t code);
// Called once the main loop has been through a frame: the key-ups held back
// take effect now.
void keysSeenByFrame();

// A one-shot key acts once per key-down message: takeKey clears its flag and
// says whether it was set, so a held key acts again only at the keyboard's
// repeat rate.
bool takeKey(int code);
