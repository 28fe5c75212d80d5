// Browser backend: loadGL2 over WebGL 1, which is OpenGL ES 2.0 (glad reads
// its version as 2.0): shaders of GLSL ES 1.00 and framebuffer objects at
// its core, float colour buffers through extensions. glad's calls draw
// what the fixes have gathered first, as every call of platform/gl.h does.

#include "platform/gl2.h"

#include "platform/gl_functions.h"
#include "platform/web/gl_hooks.h"

namespace {

void drawGatheredFirst(const char*, GLADapiproc, int, ...) { webFlush(); }
void nothingAfter(void*, const char*, GLADapiproc, int, ...) {}

// What desktop GL's float colour buffers are in WebGL 1: float textures,
// drawn into, blended into.
constexpr const char* floatExtensions[] = {"OES_texture_float", "WEBGL_color_buffer_float", "EXT_float_blend"};

} // namespace

std::string loadGL2()
{
    gladSetGLPreCallback(drawGatheredFirst);
    gladSetGLPostCallback(nothingAfter);
    const int version = gladLoadGL([](const char* name) { return reinterpret_cast<GLADapiproc>(glFunctionNamed(name)); });
    if (version == 0 || !GLAD_GL_VERSION_2_0)
        return "WebGL with shaders (GLSL ES 1.00)";
    std::string missing;
    for (const char* extension : floatExtensions)
        if (!webGLHas(extension))
            missing += (missing.empty() ? "" : ", ") + std::string(extension);
    if (!missing.empty())
        return "float colour buffers that blend (WebGL's " + missing + ")";
    return "";
}
