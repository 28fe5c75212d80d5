#pragma once

#include <array>

// One flag per Windows virtual-key code, true from key-down until key-up.
// Index 1 is the left mouse button, 2 the right one.
using KeyTable = std::array<bool, 256>;

extern KeyTable keyTable;
