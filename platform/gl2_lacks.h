#pragma once

#include <string>

// What a context of GL version `glVersion` (major times 10 plus minor) with
// or without framebuffer objects and 32-bit float colour textures lacks of
// what the blur techniques beyond OpenGL 1.1 need; empty when nothing.
std::string gl2Lacks(int glVersion, bool framebufferObjects, bool floatTextures);
