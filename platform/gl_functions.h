#pragma once

// The address of a GL call of the current context by its name, as the
// window system looks it up; null where it has none. Every backend has its
// own (platform/*/gl_functions.cpp); glad's loader asks it (gl2.h).
using GLFunction = void (*)();
GLFunction glFunctionNamed(const char* name);
