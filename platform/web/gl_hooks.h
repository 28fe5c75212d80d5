#pragma once

// Internal to the browser build: what its GL fixes share with the files of
// either GL header (gl_fixes.h through platform/gl.h, and platform/gl2.h's),
// so without GL types.

// Draws the primitives the fixes have gathered so far (gl_batch.cpp). Every
// GL call that is not one of the primitive calls of gl_fixes.h comes after
// it: gl_redirects.h sees to it for platform/gl.h's calls, glad's call hook
// (gl2.cpp) for platform/gl2.h's.
void webFlush();

// Whether the current WebGL context has the extension (WebGL's own name, as
// "OES_texture_float"), which is then on (gl_functions.cpp).
bool webGLHas(const char* extension);
