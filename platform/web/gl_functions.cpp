// Browser backend: GL calls by name for glad's loader (platform/gl2.h), so
// that a file of GL 2.1 draws with the same GL as one of platform/gl.h: the
// browser build's fixes where it has one (the calls gl_redirects.h points
// at them, and those only GL 2.1's files make), otherwise Emscripten's own
// lookup, which knows its fixed-function emulation's calls as well as
// WebGL's.

#include <emscripten/html5.h>

#include <cstring>
#include <string>

#include "platform/gl.h"
#include "platform/gl_functions.h"

// Emscripten's lookup has no header of its own.
extern "C" void* emscripten_GetProcAddress(const char* name);

namespace {

// WebGL's extensions as the emulation lists them, with the name glad loads
// framebuffer objects under: WebGL 1 has them at its core.
const GLubyte* webGetString(GLenum name)
{
    if (name != GL_EXTENSIONS)
        return glGetString(name);
    static const std::string extensions =
        std::string(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))) + " GL_ARB_framebuffer_object";
    return reinterpret_cast<const GLubyte*>(extensions.c_str());
}

// Emscripten's lookup lacks it, though its emulation has it.
void clearDepth(GLdouble depth) { glClearDepth(depth); }

struct NamedFunction {
    const char* name;
    GLFunction function;
};

// Each name expands to the fix gl_redirects.h points it at.
#define GHOSTTRAIL_FIXED(name) {#name, reinterpret_cast<GLFunction>(&name)}
const NamedFunction fixes[] = {
    GHOSTTRAIL_FIXED(glBegin),
    GHOSTTRAIL_FIXED(glEnd),
    GHOSTTRAIL_FIXED(glVertex2i),
    GHOSTTRAIL_FIXED(glVertex3f),
    GHOSTTRAIL_FIXED(glVertex3fv),
    GHOSTTRAIL_FIXED(glNormal3f),
    GHOSTTRAIL_FIXED(glNormal3fv),
    GHOSTTRAIL_FIXED(glTexCoord2f),
    GHOSTTRAIL_FIXED(glTexCoord2i),
    GHOSTTRAIL_FIXED(glTexCoord2fv),
    GHOSTTRAIL_FIXED(glColor3f),
    GHOSTTRAIL_FIXED(glColor4f),
    GHOSTTRAIL_FIXED(glTranslatef),
    GHOSTTRAIL_FIXED(glRotatef),
    GHOSTTRAIL_FIXED(glScalef),
    GHOSTTRAIL_FIXED(glPolygonMode),
    GHOSTTRAIL_FIXED(glPixelStorei),
    GHOSTTRAIL_FIXED(glMatrixMode),
    GHOSTTRAIL_FIXED(glReadPixels),
    GHOSTTRAIL_FIXED(glFinish),
    GHOSTTRAIL_FIXED(glGenLists),
    GHOSTTRAIL_FIXED(glDeleteLists),
    GHOSTTRAIL_FIXED(glNewList),
    GHOSTTRAIL_FIXED(glEndList),
    GHOSTTRAIL_FIXED(glListBase),
    GHOSTTRAIL_FIXED(glCallList),
    GHOSTTRAIL_FIXED(glCallLists),
    GHOSTTRAIL_FIXED(glTexParameteri),
    GHOSTTRAIL_FIXED(glTexImage2D),
    GHOSTTRAIL_FIXED(glCopyTexImage2D),
    GHOSTTRAIL_FIXED(glHint),
    GHOSTTRAIL_FIXED(glMaterialfv),
    GHOSTTRAIL_FIXED(glMaterialf),
    // Only GL 2.1's files make these.
    {"glVertex2f", reinterpret_cast<GLFunction>(&webVertex2f)},
    {"glPushAttrib", reinterpret_cast<GLFunction>(&webPushAttrib)},
    {"glPopAttrib", reinterpret_cast<GLFunction>(&webPopAttrib)},
    {"glReadBuffer", reinterpret_cast<GLFunction>(&webReadBuffer)},
    {"glRenderbufferStorage", reinterpret_cast<GLFunction>(&webRenderbufferStorage)},
    {"glGetString", reinterpret_cast<GLFunction>(&webGetString)},
    {"glClearDepth", reinterpret_cast<GLFunction>(&clearDepth)},
};
#undef GHOSTTRAIL_FIXED

} // namespace

bool webGLHas(const char* extension)
{
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    return context && emscripten_webgl_enable_extension(context, extension);
}

GLFunction glFunctionNamed(const char* name)
{
    for (const NamedFunction& fix : fixes)
        if (std::strcmp(fix.name, name) == 0)
            return fix.function;
    // Emscripten hands out WebGL's draw buffers whether the context has
    // them or not.
    if (std::strcmp(name, "glDrawBuffers") == 0 && !webGLHas("WEBGL_draw_buffers"))
        return nullptr;
    return reinterpret_cast<GLFunction>(emscripten_GetProcAddress(name));
}
