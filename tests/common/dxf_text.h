#pragma once

// DXF drawings written out as text, for tests that build models.

#include <cstdio>
#include <string>

// The lines of one 3DFACE entity; a null layer writes no group 8.
inline std::string faceEntity(const char* layer, const float (&p)[12])
{
    std::string text = "0\n3DFACE\n";
    if (layer != nullptr)
        text += "8\n" + std::string(layer) + "\n";
    static const char* const codes[12] = {"10", "20", "30", "11", "21", "31",
                                          "12", "22", "32", "13", "23", "33"};
    for (int i = 0; i < 12; ++i) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", static_cast<double>(p[i]));
        text += std::string(codes[i]) + "\n" + value + "\n";
    }
    return text;
}

// The unit square in the plane z = 0, counter-clockwise seen from +Z.
inline constexpr float unitSquare[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};

// A whole drawing around the entities.
inline std::string drawing(const std::string& entities)
{
    return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}
