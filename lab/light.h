#pragma once

#include <cstdint>

// A camera integrates light, while the framebuffer holds display values. The
// lab takes the framebuffer's 8-bit values as sRGB (IEC 61966-2-1), the
// encoding a display assumes of a picture that names none, as the
// program's frames do: decoded to linear light to be averaged, the average
// encoded again for comparison with what the screen shows.

// Linear light, 0 to 1, of an 8-bit display value.
double lightOf(uint8_t value);
// The display value, on the 0 to 255 scale and unrounded, of linear light.
double displayValueOf(double light);
