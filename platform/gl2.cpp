/*
 * Fills the GL calls from the current context and puts what that context lacks into words, in
 * English or Slovak. loadGL2 passes the loaded version and extension flags to gl2Lacks, which
 * names the first lack it finds. slovakLack later finds the Slovak text by the exact English
 * wording, so the two must change together.
 */
#include "platform/gl2.h"

#include "platform/gl_functions.h"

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
};

} // namespace

// Without a twin the result points into `english` itself, so it is valid only while that string
// lives unchanged.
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
    // From 3.0 on both features are core, so the extension flags count only below 30: 21 with
    // framebuffer objects but no float textures passes here and returns floatLack.
    if (glVersion < 30 && !framebufferObjects)
        return framebufferLack.english;
    if (glVersion < 30 && !floatTextures)
        return floatLack.english;
    return "";
}

std::string loadGL2()
{
    const int version = gladLoadGL([](const char* name) { return reinterpret_cast<GLADapiproc>(glFunctionNamed(name)); });
    if (version == 0)
        return shaderLack.english;
    // Read after gladLoadGL, which sets the extension flags; version 2.1 becomes 2 * 10 + 1 = 21.
    return gl2Lacks(GLAD_VERSION_MAJOR(version) * 10 + GLAD_VERSION_MINOR(version), GLAD_GL_ARB_framebuffer_object != 0,
                    GLAD_GL_ARB_texture_float != 0);
}
