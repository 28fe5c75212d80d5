#pragma once

#include <string>

// What a context of GL version `glVersion` (major times 10 plus minor) with
// or without framebuffer objects and 32-bit float colour textures lacks of
// what the blur techniques beyond OpenGL 1.1 need; empty when nothing.
std::string gl2Lacks(int glVersion, bool framebufferObjects, bool floatTextures);

// The same reason in Slovak, for the status row: the twin of each reason
// gl2Lacks and the blur techniques give, or the reason as it stands where
// it has none.
const char* slovakLack(const std::string& english);
