#pragma once

#include <array>

// One flag per Windows virtual-key code, true from key-down until key-up.
// Index 1 is the left mouse button, 2 the right one.
using KeyTable = std::array<bool, 256>;

extern KeyTable keyTable;

// A one-shot key acts once per key-down message: takeKey clears its flag and
// says whether it was set, so a held key acts again only at the keyboard's
// repeat rate.
bool takeKey(int code);
