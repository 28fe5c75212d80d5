// Browser build: gluBuild2DMipmaps, which the emulation lacks. The program
// hands in sides that are powers of two (a picture of other sides is
// refused, where GLU would scale it); each level halves the one before,
// every texel the mean of the two or four it covers, down to 1 x 1.

#include <vector>

#include "platform/web/gl_fixes.h"

static bool isPowerOfTwo(GLsizei side) { return side > 0 && (side & (side - 1)) == 0; }

static int componentsOf(GLenum format)
{
    switch (format) {
    case GL_RGB: return 3;
    case GL_RGBA: return 4;
    case GL_LUMINANCE: return 1;
    case GL_LUMINANCE_ALPHA: return 2;
    default: return 0;
    }
}

// The next level of a width x height picture of tightly packed bytes.
static std::vector<GLubyte> halved(const std::vector<GLubyte>& level, GLsizei width, GLsizei height, int components)
{
    const GLsizei halfWidth = width > 1 ? width / 2 : 1;
    const GLsizei halfHeight = height > 1 ? height / 2 : 1;
    const GLsizei stepX = width > 1 ? 1 : 0;
    const GLsizei stepY = height > 1 ? 1 : 0;
    std::vector<GLubyte> next(static_cast<size_t>(halfWidth) * halfHeight * components);
    const auto at = [&](GLsizei x, GLsizei y, int c) {
        return static_cast<unsigned>(level[(static_cast<size_t>(y) * width + x) * components + c]);
    };
    for (GLsizei y = 0; y < halfHeight; ++y)
        for (GLsizei x = 0; x < halfWidth; ++x)
            for (int c = 0; c < components; ++c) {
                const GLsizei x0 = x * 2, y0 = y * 2;
                const unsigned sum = at(x0, y0, c) + at(x0 + stepX, y0, c) + at(x0, y0 + stepY, c) +
                                     at(x0 + stepX, y0 + stepY, c);
                next[(static_cast<size_t>(y) * halfWidth + x) * components + c] = static_cast<GLubyte>((sum + 2) / 4);
            }
    return next;
}

GLint webBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                        GLenum type, const void* pixels)
{
    const int components = componentsOf(format);
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height) || pixels == nullptr)
        return GLU_INVALID_VALUE;
    if (components == 0 || type != GL_UNSIGNED_BYTE)
        return GLU_INVALID_ENUM;
    const auto* bytes = static_cast<const GLubyte*>(pixels);
    std::vector<GLubyte> level(bytes, bytes + static_cast<size_t>(width) * height * components);
    for (GLint index = 0;; ++index) {
        webTexImage2D(target, index, internalFormat, width, height, 0, format, type, level.data());
        if (width == 1 && height == 1)
            return 0;
        level = halved(level, width, height, components);
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
}
