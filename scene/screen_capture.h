#pragma once

#include <cstdint>

// Writes the picture of the colour buffer being read (the back buffer of a
// frame not yet presented) to the first free name of screen00.raw to
// screen98.raw in the working directory; with all of them taken,
// screen98.raw is overwritten. The file holds width x height pixels of
// three bytes, red, green, blue, rows from the top, and nothing else; the
// rectangle read starts at the bottom-left corner, whatever the window's
// size. Returns false, with no file left under a capture name, when the
// picture cannot be held in memory or the file cannot be written whole.
bool writeScreenCapture(int32_t width, int32_t height);
