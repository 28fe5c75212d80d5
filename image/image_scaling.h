#pragma once

#include "image/image.h"

// Resampling pictures to the power-of-two sides an OpenGL 1.1 texture
// needs. GLU's own scaling (inside gluBuild2DMipmaps) leaves the top row
// black whenever a picture keeps its height but not its width, such as
// 5 x 4 becoming 4 x 4, so textures are scaled here first.

// The power of two nearest to the side (halfway rounds up); 1 for sides
// below 1.
int nearestPowerOfTwo(int side);

// The picture at width x height; each new pixel is the average of the area
// of the picture it covers.
ImageRGB scaleImage(const ImageRGB& image, int width, int height);
