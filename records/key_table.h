#pragma once

#include <array>
#include <cstddef>

// One flag per Windows virtual-key code, true from key-down until key-up.
// Index 1 is the left mouse button, 2 the right one.
using KeyTable = std::array<bool, 256>;

extern KeyTable keyTable;

// Key-downs and key-ups arrive between frames, and a frame must see every
// key tapped since the last one together with the keys that were held when
// it went down: L tapped while Control is held is Control+L even when both
// go up before the next frame. So once a key has gone down since the last
// frame, every key-up is held back until a frame has seen the keys. A key
// held across frames, let go before anything else went down, goes up at
// its key-up, as it always did.
struct KeyEvents {
    bool downSinceFrame = false;
    bool anyUpHeldBack = false;
    std::array<bool, 256> upHeldBack{};
};

extern KeyEvents keyEvents;

void pressKey(size_t code);
void releaseKey(size_t code);
// Whether a key-up waits for the next frame. A key-down that comes after
// it belongs to a later moment than the one the frame will see, so the
// main loop lets it wait for the frame as well.
bool keyUpsHeldBack();
// Called once the main loop has been through a frame: the key-ups held back
// take effect now.
void keysSeenByFrame();

// A one-shot key acts once per key-down message: takeKey clears its flag and
// says whether it was set, so a held key acts again only at the keyboard's
// repeat rate.
bool takeKey(int code);
