/*
 * Finds GL functions by name through SDL.
 */
#include "platform/gl_functions.h"

#include <SDL.h>

// A null from SDL reaches the caller as null.
GLFunction glFunctionNamed(const char* name) { return reinterpret_cast<GLFunction>(SDL_GL_GetProcAddress(name)); }
