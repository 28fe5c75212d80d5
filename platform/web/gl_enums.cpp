// Browser build: enums of OpenGL 1.1 that WebGL refuses, mapped to the
// nearest it takes. WebGL 1 wants a texture's internal format to be its
// pixel format, has no GL_CLAMP (clamping to the edge is the nearest) and
// always interpolates in perspective; its depth renderbuffers have 16 bits,
// and it reads from the framebuffer bound, whatever glReadBuffer names.

#include "platform/web/gl_fixes.h"

void webTexParameteri(GLenum target, GLenum name, GLint value)
{
    webFlush();
    if ((name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T) && value == GL_CLAMP)
        value = GL_CLAMP_TO_EDGE;
    glTexParameteri(target, name, value);
}

// The unsized format of a sized or counted one (1 to 4 components).
static GLenum unsizedFormat(GLint internalFormat)
{
    switch (internalFormat) {
    case 1: case GL_LUMINANCE8: return GL_LUMINANCE;
    case 2: case GL_LUMINANCE8_ALPHA8: return GL_LUMINANCE_ALPHA;
    case 3: case GL_RGB8: case GL_RGB5: case GL_RGB4: return GL_RGB;
    case 4: case GL_RGBA8: case GL_RGBA4: case GL_RGB5_A1: return GL_RGBA;
    default: return static_cast<GLenum>(internalFormat);
    }
}

// A texture made without pixels is drawn or copied into; the page's back
// buffer has no alpha (page.js), and WebGL copies it only into a texture
// without alpha, so an empty one of 8-bit RGBA is RGB.
void webTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const GLvoid* pixels)
{
    webFlush();
    if (!pixels && internalFormat == GL_RGBA8 && format == GL_RGBA)
        format = GL_RGB;
    glTexImage2D(target, level, static_cast<GLint>(format), width, height, border, format, type, pixels);
}

void webCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                       GLsizei height, GLint border)
{
    webFlush();
    glCopyTexImage2D(target, level, unsizedFormat(static_cast<GLint>(internalFormat)), x, y, width, height, border);
}

void webHint(GLenum target, GLenum mode)
{
    webFlush();
    if (target != GL_PERSPECTIVE_CORRECTION_HINT)
        glHint(target, mode);
}

void webRenderbufferStorage(GLenum target, GLenum internalFormat, GLsizei width, GLsizei height)
{
    webFlush();
    if (internalFormat == GL_DEPTH_COMPONENT24 || internalFormat == GL_DEPTH_COMPONENT32)
        internalFormat = GL_DEPTH_COMPONENT16;
    glRenderbufferStorage(target, internalFormat, width, height);
}

void webReadBuffer(GLenum) { webFlush(); }
