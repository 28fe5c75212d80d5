/*
 * Swaps GL and GLU calls for the browser's versions by macro, so calling code keeps the usual
 * names. Plain renames send a call to its web function, which decides itself whether to record,
 * gather or flush; the macros with arguments flush, then call the emulation. The system's headers
 * must come first, or their own declarations would be rewritten. A source that implements a web
 * function must not see these macros: webMaterialfv, for one, would call itself.
 */
#pragma once

// The browser build's GL: the program's calls that the emulation lacks or
// gets wrong go to platform/web/gl_fixes.h instead, and every other call
// draws the primitives waiting first. Included by platform/gl.h after the
// system's headers. A GL call that the program starts to use is added here.

#include "platform/web/gl_fixes.h"

#define glBegin webBegin
#define glEnd webEnd
#define glVertex2i webVertex2i
#define glVertex3f webVertex3f
#define glVertex3fv webVertex3fv
#define glNormal3f webNormal3f
#define glNormal3fv webNormal3fv
#define glTexCoord2f webTexCoord2f
#define glTexCoord2i webTexCoord2i
#define glTexCoord2fv webTexCoord2fv
#define glColor3f webColor3f
// No flush here: inside a primitive webColor4f only notes the colour, and outside one it flushes
// itself.
#define glColor4f webColor4f
#define glTranslatef webTranslatef
#define glRotatef webRotatef
#define glScalef webScalef
// Needs no flush: webEnd turns a polygon primitive into triangles or lines before it joins the
// batch, so a later mode cannot change it.
#define glPolygonMode webPolygonMode
#define glPixelStorei webPixelStorei
#define glMatrixMode webMatrixMode
#define glReadPixels webReadPixels
#define glFinish webFinish
#define glGenLists webGenLists
#define glDeleteLists webDeleteLists
#define glNewList webNewList
#define glEndList webEndList
#define glListBase webListBase
#define glCallList webCallList
#define glCallLists webCallLists
#define glTexParameteri webTexParameteri
#define glTexImage2D webTexImage2D
#define glCopyTexImage2D webCopyTexImage2D
#define glHint webHint
#define glMaterialfv webMaterialfv
#define glMaterialf webMaterialf
#define gluLookAt webLookAt
#define gluBuild2DMipmaps webBuild2DMipmaps

// Calls the emulation has right; what waits to be drawn goes first.
#define glBindTexture(...) (webFlush(), glBindTexture(__VA_ARGS__))
// A macro's own name is not expanded again, so the inner call is the real one. The comma keeps
// both calls one expression, with the GL call's value.
#define glBlendFunc(...) (webFlush(), glBlendFunc(__VA_ARGS__))
#define glClear(...) (webFlush(), glClear(__VA_ARGS__))
#define glClearColor(...) (webFlush(), glClearColor(__VA_ARGS__))
#define glClearDepth(...) (webFlush(), glClearDepth(__VA_ARGS__))
#define glColorMask(...) (webFlush(), glColorMask(__VA_ARGS__))
// Copies from the framebuffer, so the waiting primitives must be in it by then.
#define glCopyTexSubImage2D(...) (webFlush(), glCopyTexSubImage2D(__VA_ARGS__))
#define glCullFace(...) (webFlush(), glCullFace(__VA_ARGS__))
#define glDeleteTextures(...) (webFlush(), glDeleteTextures(__VA_ARGS__))
#define glDepthFunc(...) (webFlush(), glDepthFunc(__VA_ARGS__))
#define glDepthMask(...) (webFlush(), glDepthMask(__VA_ARGS__))
#define glDisable(...) (webFlush(), glDisable(__VA_ARGS__))
#define glEnable(...) (webFlush(), glEnable(__VA_ARGS__))
#define glFlush(...) (webFlush(), glFlush(__VA_ARGS__))
#define glGenTextures(...) (webFlush(), glGenTextures(__VA_ARGS__))
// A matrix read back must include the translations still waiting in batchShift.
#define glGetFloatv(...) (webFlush(), glGetFloatv(__VA_ARGS__))
#define glGetIntegerv(...) (webFlush(), glGetIntegerv(__VA_ARGS__))
#define glLightModelfv(...) (webFlush(), glLightModelfv(__VA_ARGS__))
#define glLightfv(...) (webFlush(), glLightfv(__VA_ARGS__))
#define glLoadIdentity(...) (webFlush(), glLoadIdentity(__VA_ARGS__))
#define glLoadMatrixf(...) (webFlush(), glLoadMatrixf(__VA_ARGS__))
#define glMultMatrixf(...) (webFlush(), glMultMatrixf(__VA_ARGS__))
#define glOrtho(...) (webFlush(), glOrtho(__VA_ARGS__))
#define glPopMatrix(...) (webFlush(), glPopMatrix(__VA_ARGS__))
// Without the flush the saved matrix would lack the waiting translations.
#define glPushMatrix(...) (webFlush(), glPushMatrix(__VA_ARGS__))
#define glShadeModel(...) (webFlush(), glShadeModel(__VA_ARGS__))
#define glTexSubImage2D(...) (webFlush(), glTexSubImage2D(__VA_ARGS__))
#define glViewport(...) (webFlush(), glViewport(__VA_ARGS__))
#define gluOrtho2D(...) (webFlush(), gluOrtho2D(__VA_ARGS__))
#define gluPerspective(...) (webFlush(), gluPerspective(__VA_ARGS__))
