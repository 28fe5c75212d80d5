#pragma once

// OpenGL 2.1 with framebuffer objects and float textures, for the blur
// techniques beyond the fixed-function pipeline, through glad's loader
// (generated at build time from Debian's python3-glad). Its header declares
// every GL call, 1.1's too, as a pointer that loadGL2 fills from the current
// context; so a file includes this one or platform/gl.h, never both, and
// this one first where a header it includes brings platform/gl.h.
#include <glad/gl.h>

#include <string>

#include "platform/gl2_lacks.h"

// The first part of every shader, so that one source serves GLSL 1.20 and
// the browser's GLSL ES 1.00 (WebGL 1). There no #version line: ES 1.00 is
// the default, and Emscripten's emulation puts declarations of its own
// first (for gl_Vertex, gl_ModelViewMatrix, ftransform()); gl_FragData[1]
// needs WebGL's draw buffers, and floats a precision.
#ifdef __EMSCRIPTEN__
inline constexpr const char* glslPrelude = "#extension GL_EXT_draw_buffers : enable\n"
                                           "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
                                           "precision highp float;\n"
                                           "#else\n"
                                           "precision mediump float;\n"
                                           "#endif\n";
#else
inline constexpr const char* glslPrelude = "#version 120\n";
#endif

// Fills the calls from the current context (again after another context
// became current: a window system may hand each context calls of its own).
// Returns what the context lacks of GL 2.1 with framebuffer objects and
// 32-bit float colour textures, empty when it lacks nothing.
std::string loadGL2();
