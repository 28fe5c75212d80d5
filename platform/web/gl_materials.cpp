// Browser build: materials. The emulation keeps one material for front and
// back, takes GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR and GL_SHININESS through
// glMaterialfv only, and throws on anything else; GL_AMBIENT_AND_DIFFUSE is
// given as its two parts, a back-only material and the rest are left out.

#include "platform/web/gl_fixes.h"

void webMaterialfv(GLenum face, GLenum name, const GLfloat* values)
{
    webFlush();
    if (face == GL_BACK)
        return;
    switch (name) {
    case GL_AMBIENT_AND_DIFFUSE:
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, values);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, values);
        break;
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_SHININESS:
        glMaterialfv(GL_FRONT_AND_BACK, name, values);
        break;
    default:
        break;
    }
}

void webMaterialf(GLenum face, GLenum name, GLfloat value) { webMaterialfv(face, name, &value); }
