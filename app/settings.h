#pragma once

#include <cstdint>
#include <cstdio>

// Start-up settings, read once from data/init.txt before any window exists.
struct Settings {
    int32_t width = 800;
    int32_t height = 600;
    int32_t colorBits = 16;
    bool fullscreen = true;
    bool english = true;
};

extern Settings settings;

constexpr const char* settingsPath = "data/init.txt";

// Reads data/init.txt into the program's settings. Returns whether the user
// is to be asked about fullscreen: when the file says so, or is missing.
bool readSettings();

// The same for any file and record.
bool readSettingsFile(const char* path, Settings& into);
// The same for an open file, read to its end; the caller closes it.
bool readSettingsStream(FILE* file, Settings& into);
