#pragma once

#include <cstdio>

#include "records/settings.h"

constexpr const char* settingsPath = "data/init.txt";

// Reads data/init.txt into the program's settings. Returns whether the user
// is to be asked about fullscreen: when the file says so, or is missing.
bool readSettings();

// The same for any file and record.
bool readSettingsFile(const char* path, Settings& into);
// The same for an open file, read to its end or through its first megabyte;
// the caller closes it.
bool readSettingsStream(FILE* file, Settings& into);
