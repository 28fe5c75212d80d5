#pragma once

#include "platform/gl.h"

// Textures of model layers. A layer name spells the name of a bitmap file in
// data/, with '.' where the layer name had '_' (WOOD_BMP asks for WOOD.BMP).
// The rendering context must be current.

// Makes the texture the (converted) layer name asks for into `texture`.
// The extension, the text after the first '.', cut to 5 characters and
// compared in lower case, picks the loader: "bmp" loads data/<name>; "jpg"
// and "jpeg" and every other extension give no texture and no message.
// When no file in data/ has the exact name, one whose name differs only in
// case is taken. A name holding a path separator is refused like a missing
// bitmap: it never opens a file outside data/.
bool loadLayerTexture(const char* name, GLuint& texture);

// Makes a mipmapped texture of the bitmap at the path and leaves it bound.
// A bitmap that is missing or does not decode shows a message captioned with
// the path and makes no texture.
bool loadBmpMipmaps(const char* path, GLuint& texture);

// JPEG layers stay untextured: loads nothing, shows nothing, returns false.
bool loadJpegTexture(const char* path, GLuint& texture);
