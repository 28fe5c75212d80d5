/*
 * Converts between 8-bit display values and linear light along the sRGB curve: decoding looks up a
 * table, encoding is computed on each call.
 */
#include "lab/light.h"

#include <array>
#include <cmath>

namespace {

double decode(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// Filled during static initialisation, so a static initialiser in another file may run before it.
const std::array<double, 256> lights = [] {
    std::array<double, 256> table{};
    for (int value = 0; value < 256; ++value)
        table[static_cast<size_t>(value)] = decode(value / 255.0);
    return table;
}();

} // namespace

double lightOf(uint8_t value) { return lights[value]; }

double displayValueOf(double light)
{
    const double encoded = light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1.0 / 2.4) - 0.055;
    return 255.0 * encoded;
}
