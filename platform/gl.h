#pragma once

// OpenGL 1.1 and GLU, as the system supplies them.
//
// Windows' GL headers pull in all of windows.h unless the three calling
// convention names they use are known; naming them here keeps windows.h's
// macros (near, far, min, max and more) out of the program.
#if defined(_WIN32) && !defined(APIENTRY)
#define WINGDIAPI __declspec(dllimport)
#define APIENTRY __stdcall
#define CALLBACK __stdcall
#define GHOSTTRAIL_NAMED_GL_CONVENTIONS
#endif

#include <GL/gl.h>
#include <GL/glu.h>

// The browser's GL emulation lacks some of these calls; the browser build
// makes them good in calls of its own.
#ifdef __EMSCRIPTEN__
#include "platform/web/gl_redirects.h"
#endif

#ifdef GHOSTTRAIL_NAMED_GL_CONVENTIONS
#undef WINGDIAPI
#undef APIENTRY
#undef CALLBACK
#undef GHOSTTRAIL_NAMED_GL_CONVENTIONS
#endif
