#pragma once

// Internal to the browser build: the fixed-function GL calls that
// Emscripten's GL emulation lacks or gets wrong, made good over the calls it
// does have. platform/gl.h points the program's calls here (gl_redirects.h),
// so the scene's GL code stays what it is on the other systems.
//
// Between webBegin and webEnd the vertices are gathered with their normal,
// texture coordinate and colour each (the emulation keeps none of them
// across vertices). Primitives are drawn together, as triangles, once any
// other GL call comes: the emulation's cost is in the draw, not the vertex.

// The fixes themselves call WebGL's calls beyond GL 1.1 too.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/web/gl_hooks.h"
// Keeps the matrix mode, so that a translation of the model-view matrix can
// wait with the batch (gl_batch.cpp).
void webMatrixMode(GLenum mode);

// Primitives (gl_primitives.cpp): the current normal and texture coordinate
// go with every vertex, also a normal given before glBegin.
void webBegin(GLenum mode);
void webEnd();
void webVertex3f(GLfloat x, GLfloat y, GLfloat z);
void webVertex2i(GLint x, GLint y);
void webVertex2f(GLfloat x, GLfloat y);
void webVertex3fv(const GLfloat* v);
void webNormal3f(GLfloat x, GLfloat y, GLfloat z);
void webNormal3fv(const GLfloat* v);
void webTexCoord2f(GLfloat s, GLfloat t);
void webTexCoord2i(GLint s, GLint t);
void webTexCoord2fv(const GLfloat* v);
void webColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void webColor3f(GLfloat r, GLfloat g, GLfloat b);
void webTranslatef(GLfloat x, GLfloat y, GLfloat z);
void webRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void webScalef(GLfloat x, GLfloat y, GLfloat z);

// Wireframe (gl_wireframe.cpp): GL_LINE draws the edges of every polygon
// as lines; GL_POINT is taken for GL_LINE.
void webPolygonMode(GLenum face, GLenum mode);

// Display lists (gl_display_lists.cpp): the calls above are recorded while
// a list is compiled and replayed through them; any other call runs at once.
GLuint webGenLists(GLsizei range);
void webDeleteLists(GLuint list, GLsizei range);
void webNewList(GLuint list, GLenum mode);
void webEndList();
void webListBase(GLuint base);
void webCallList(GLuint list);
void webCallLists(GLsizei n, GLenum type, const GLvoid* lists);

// Enums WebGL refuses, mapped to the nearest it takes (gl_enums.cpp).
void webTexParameteri(GLenum target, GLenum name, GLint value);
void webTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const GLvoid* pixels);
void webCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                       GLsizei height, GLint border);
void webHint(GLenum target, GLenum mode);
// WebGL 1's depth renderbuffers have 16 bits (gl_enums.cpp).
void webRenderbufferStorage(GLenum target, GLenum internalFormat, GLsizei width, GLsizei height);
// WebGL reads from the framebuffer bound, the back buffer where none is;
// the emulation's glReadBuffer throws (gl_enums.cpp).
void webReadBuffer(GLenum mode);

// WebGL 1 reads pixels back only as RGBA bytes (gl_read_pixels.cpp).
void webPixelStorei(GLenum name, GLint value);
void webReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels);
// WebGL's finish() returns before the browser's GPU process has done the
// work; glFinish waits for it, by reading a pixel back (gl_read_pixels.cpp).
void webFinish();

// Materials as the emulation takes them (gl_materials.cpp): one material for
// front and back, GL_AMBIENT_AND_DIFFUSE as its two parts.
void webMaterialfv(GLenum face, GLenum name, const GLfloat* values);
void webMaterialf(GLenum face, GLenum name, GLfloat value);

// The attribute stack, which the emulation lacks (gl_attributes.cpp): for
// each group pushed, the state of it that WebGL and the emulation can tell.
void webPushAttrib(GLbitfield mask);
void webPopAttrib();

// GLU (gl_look_at.cpp, gl_mipmaps.cpp).
void webLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY, GLdouble centreZ,
               GLdouble upX, GLdouble upY, GLdouble upZ);
GLint webBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                        GLenum type, const void* pixels);
