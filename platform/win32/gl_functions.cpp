#include "platform/gl_functions.h"

#include <windows.h>

#include <cstdint>

GLFunction glFunctionNamed(const char* name)
{
    // wglGetProcAddress knows only what lies beyond OpenGL 1.1, and some
    // drivers answer a failure with 1, 2, 3 or -1 instead of null; the 1.1
    // calls come from opengl32.dll itself.
    const PROC found = wglGetProcAddress(name);
    const auto value = reinterpret_cast<intptr_t>(found);
    if (found && value != 1 && value != 2 && value != 3 && value != -1)
        return reinterpret_cast<GLFunction>(found);
    const HMODULE library = GetModuleHandleA("opengl32.dll");
    return library ? reinterpret_cast<GLFunction>(GetProcAddress(library, name)) : nullptr;
}
