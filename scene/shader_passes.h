#pragma once

#include <initializer_list>

// What the shader passes of the techniques beyond the seed's share:
// programs of GLSL 1.20, textures and framebuffer objects of the caller's
// size, and full-frame drawings with a program. Needs a context of GL 2.1
// with framebuffer objects and float textures whose calls loadGL2
// (platform/gl2.h) has filled; it says what a context lacks.

// A program of the two shaders, each given in parts; 0 when either does
// not compile or the program does not link.
unsigned programOf(std::initializer_list<const char*> vertexParts, std::initializer_list<const char*> fragmentParts);
// The first part of every shader.
extern const char* const glslVersion;
// sRGB decoded to linear light (lightOf) and encoded back, clamped
// (displayValueOf), on vec3.
extern const char* const glslLightFunctions;
// The vertex shader of full-frame passes: the quad's corners as they stand.
extern const char* const fullFrameVertexShader;

// The side of a pass buffer for a viewport side of `pixels`: a minimised
// window has no height, and its viewport is a pixel high.
inline int passSide(int pixels) { return pixels > 0 ? pixels : 1; }

// A texture of `width` x `height` texels sampled texel for texel (nearest,
// clamped), in `format` with data of `type`.
unsigned passTexture(int width, int height, int format, unsigned type);
// A framebuffer drawing into `texture`, with a depth buffer of its own where
// `depth` is not 0 (a renderbuffer name); 0 where the context cannot.
unsigned framebufferOf(unsigned texture, unsigned depth = 0);
// A framebuffer drawing into two textures at once, `first` from
// gl_FragData[0] and `second` from gl_FragData[1]; 0 where the context cannot.
unsigned framebufferOfBoth(unsigned first, unsigned second);

// Draws a quad over a viewport of `width` x `height` with `program`, the
// textures bound to units 0, 1, ... in order, onto whatever framebuffer is
// bound, added to what is there where `adding`. The GL state, the scene's
// included, is as before afterwards.
void drawPass(unsigned program, std::initializer_list<unsigned> textures, int width, int height, bool adding);

// Copies the back buffer's lowest `height` rows of `width` pixels, as drawn
// so far, into `texture`.
void copyBackBufferInto(unsigned texture, int width, int height);

// Clears the colour of what is bound to `red`, `green`, `blue`, `alpha`,
// the clear colour kept.
void clearColourTo(float red, float green, float blue, float alpha);

// Sets a uniform of `program` by name.
void setUniform(unsigned program, const char* name, int value);
void setUniform(unsigned program, const char* name, float value);
void setUniform(unsigned program, const char* name, float x, float y);
