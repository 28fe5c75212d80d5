#include "platform/gl2.h"

#include "platform/gl_functions.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/gl_hooks.h"
#endif

namespace {

struct LackTwins {
    const char* english;
    const char* slovak;
};

constexpr LackTwins shaderLack{"OpenGL 2.1 (shaders of GLSL 1.20)", "OpenGL 2.1 (shadery GLSL 1.20)"};
constexpr LackTwins framebufferLack{"framebuffer objects (OpenGL 3.0 or GL_ARB_framebuffer_object)",
                                    "objekty framebuffer (OpenGL 3.0 alebo GL_ARB_framebuffer_object)"};
constexpr LackTwins floatLack{"float colour buffers (OpenGL 3.0 or GL_ARB_texture_float)",
                            "farby v plavajucej ciarke (OpenGL 3.0 alebo GL_ARB_texture_float)"};

// What the browser's WebGL 1 may lack: WebGL 1 is OpenGL ES 2.0, with
// shaders of GLSL ES 1.00 and framebuffer objects at its core, and float
// colour buffers only through three extensions (desktop GL's float buffers
// take blending too).
constexpr LackTwins webShaderLack{"WebGL with shaders (GLSL ES 1.00)", "WebGL so shadermi (GLSL ES 1.00)"};
constexpr LackTwins webFloatLack{
    "float colour buffers that blend (WebGL's OES_texture_float, WEBGL_color_buffer_float and EXT_float_blend)",
    "farby v plavajucej ciarke s miesanim (vo WebGL OES_texture_float, WEBGL_color_buffer_float a EXT_float_blend)"};

// Those above, and what the techniques find missing once they make their
// buffers and programs.
constexpr LackTwins twins[] = {
    shaderLack,
    framebufferLack,
    floatLack,
    {"a framebuffer object with a 32-bit float colour texture", "objekt framebuffer s 32-bitovou float texturou"},
    {"a framebuffer object with an 8-bit colour texture", "objekt framebuffer s 8-bitovou texturou"},
    {"a framebuffer object with a 32-bit float colour texture and a depth buffer",
     "objekt framebuffer s 32-bitovou float texturou a hlbkou"},
    {"a framebuffer object drawing into two 32-bit float colour textures at once",
     "objekt framebuffer kresliaci naraz do dvoch 32-bitovych float textur"},
    {"GLSL 1.20 shaders that compile", "shadery GLSL 1.20, ktore sa daju prelozit"},
    webShaderLack,
    webFloatLack,
};

} // namespace

const char* slovakLack(const std::string& english)
{
    for (const LackTwins& lack : twins)
        if (english == lack.english)
            return lack.slovak;
    return english.c_str();
}

std::string gl2Lacks(int glVersion, bool framebufferObjects, bool floatTextures)
{
    if (glVersion < 21)
        return shaderLack.english;
    if (glVersion < 30 && !framebufferObjects)
        return framebufferLack.english;
    if (glVersion < 30 && !floatTextures)
        return floatLack.english;
    return "";
}

namespace {

// glad's version of the current context (0 for none), its calls filled.
int loadCalls()
{
    return gladLoadGL([](const char* name) { return reinterpret_cast<GLADapiproc>(glFunctionNamed(name)); });
}

} // namespace

#ifdef __EMSCRIPTEN__
namespace {

// glad's calls draw what the browser's GL fixes have gathered first, as
// every call of platform/gl.h does (glad's debug build has the hook).
void drawGatheredFirst(const char*, GLADapiproc, int, ...) { webFlush(); }
void nothingAfter(void*, const char*, GLADapiproc, int, ...) {}

} // namespace

// glad reads WebGL 1's version as OpenGL ES 2.0's, 2.0.
std::string loadGL2()
{
    gladSetGLPreCallback(drawGatheredFirst);
    gladSetGLPostCallback(nothingAfter);
    const int version = loadCalls();
    if (version == 0 || !GLAD_GL_VERSION_2_0)
        return webShaderLack.english;
    for (const char* extension : {"OES_texture_float", "WEBGL_color_buffer_float", "EXT_float_blend"})
        if (!webGLHas(extension))
            return webFloatLack.english;
    return "";
}
#else
std::string loadGL2()
{
    const int version = loadCalls();
    if (version == 0)
        return shaderLack.english;
    return gl2Lacks(GLAD_VERSION_MAJOR(version) * 10 + GLAD_VERSION_MINOR(version), GLAD_GL_ARB_framebuffer_object != 0,
                    GLAD_GL_ARB_texture_float != 0);
}
#endif
