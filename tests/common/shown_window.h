#pragma once

#include <chrono>

// Waits, on an X connection of its own as another client has, until a
// top-level window of that name stands mapped on the screen (a box a
// program shows, say); false when none is within the time given.
bool waitUntilWindowIsShown(const char* name, std::chrono::seconds patience = std::chrono::seconds(30));
