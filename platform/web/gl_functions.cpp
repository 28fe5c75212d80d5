#include "platform/gl_functions.h"

// Emscripten's own lookup, which knows its fixed-function emulation's calls
// as well as WebGL's; it has no header of its own.
extern "C" void* emscripten_GetProcAddress(const char* name);

GLFunction glFunctionNamed(const char* name) { return reinterpret_cast<GLFunction>(emscripten_GetProcAddress(name)); }
