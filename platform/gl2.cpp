#include "platform/gl2.h"

#include "platform/gl_functions.h"

std::string gl2Lacks(int glVersion, bool framebufferObjects, bool floatTextures)
{
    if (glVersion < 21)
        return "OpenGL 2.1 (shaders of GLSL 1.20)";
    if (glVersion < 30 && !framebufferObjects)
        return "framebuffer objects (OpenGL 3.0 or GL_ARB_framebuffer_object)";
    if (glVersion < 30 && !floatTextures)
        return "float colour buffers (OpenGL 3.0 or GL_ARB_texture_float)";
    return "";
}

// The browser's WebGL is no desktop GL: its loadGL2 is its own (web/gl2.cpp).
#ifndef __EMSCRIPTEN__
std::string loadGL2()
{
    const int version = gladLoadGL([](const char* name) { return reinterpret_cast<GLADapiproc>(glFunctionNamed(name)); });
    if (version == 0)
        return "OpenGL 2.1 (shaders of GLSL 1.20)";
    return gl2Lacks(GLAD_VERSION_MAJOR(version) * 10 + GLAD_VERSION_MINOR(version), GLAD_GL_ARB_framebuffer_object != 0,
                    GLAD_GL_ARB_texture_float != 0);
}
#endif
