// Browser build: glReadPixels. WebGL 1 reads the colour buffer only as RGBA
// bytes; an RGB read is made of one, its rows laid out as the pack
// alignment set with glPixelStorei asks. And glFinish: WebGL's finish()
// only sends the commands on to the browser's GPU process, while a read
// waits for all of them to be done there.

#include <vector>

#include "platform/web/gl_fixes.h"
#include "platform/web/gl_state.h"

void webPixelStorei(GLenum name, GLint value)
{
    webFlush();
    if (name == GL_PACK_ALIGNMENT)
        browserGL.packAlignment = value;
    glPixelStorei(name, value);
}

void webReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels)
{
    webFlush();
    if (format != GL_RGB || type != GL_UNSIGNED_BYTE || width <= 0 || height <= 0) {
        glReadPixels(x, y, width, height, format, type, pixels);
        return;
    }
    std::vector<GLubyte> rgba(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_PACK_ALIGNMENT, browserGL.packAlignment);
    const size_t alignment = browserGL.packAlignment > 0 ? static_cast<size_t>(browserGL.packAlignment) : 1;
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + alignment - 1) / alignment * alignment;
    auto* out = static_cast<GLubyte*>(pixels);
    for (size_t row = 0; row < static_cast<size_t>(height); ++row)
        for (size_t column = 0; column < static_cast<size_t>(width); ++column)
            for (size_t channel = 0; channel < 3; ++channel)
                out[row * rowBytes + column * 3 + channel] = rgba[(row * width + column) * 4 + channel];
}

void webFinish()
{
    webFlush();
    GLubyte pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}
