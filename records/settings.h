#pragma once

#include <cstdint>

// Start-up settings, read once from data/init.txt before any window exists;
// the window, the camera and the scene read them afterwards.
struct Settings {
    int32_t width = 800;
    int32_t height = 600;
    int32_t colorBits = 16;
    bool fullscreen = true;
    bool english = true;
};

extern Settings settings;
