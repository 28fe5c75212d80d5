#pragma once

#include <cstdint>
#include <string>

// Writes the picture of the colour buffer being read (the back buffer of a
// frame not yet presented) to the first free name of screen00.raw to
// screen98.raw in the working directory, never replacing one that another
// copy of the program has just written; with all of them taken,
// screen98.raw is overwritten. The file holds width x height pixels of
// three bytes, red, green, blue, rows from the top, and nothing else; the
// rectangle read starts at the bottom-left corner, whatever the window's
// size. Returns false, with no file left under a capture name, when the
// picture cannot be held in memory or the file cannot be written whole.
bool writeScreenCapture(int32_t width, int32_t height);

// A capture is written under a temporary name that holds the process id, so
// that copies of the program capturing into one folder never touch each
// other's, and is renamed once whole. While a temporary name cannot be made
// (a folder left under it, say) the next is tried: "screen.raw.<id>.part",
// "screen.raw.<id>.1.part", ... up to attempt temporaryCaptureNameCount - 1;
// then the capture fails.
constexpr int temporaryCaptureNameCount = 100;
std::string temporaryCaptureName(int attempt);
