#pragma once

#include <cstdint>
#include <string>

// Writes the picture of the colour buffer being read (the back buffer of a
// frame not yet presented) to the first free name of screen00.raw to
// screen98.raw in the working directory. A name is free when nothing stands
// under it, or what does cannot be opened for reading and is this process's
// to replace (its user's own unreadable file or broken link); a file of
// another user or another copy of the program is never replaced. With every
// name taken, screen98.raw is replaced when it is this process's to replace.
// The file holds width x height pixels of three bytes, red, green, blue,
// rows from the top, and nothing else; the rectangle read starts at the
// bottom-left corner, whatever the window's size. Returns false, with no
// file left under a capture name, when the picture cannot be held in memory,
// the file cannot be written whole or no name is free.
bool writeScreenCapture(int32_t width, int32_t height);

// A capture is written under a temporary name of its own, made with a random
// part and created only where nothing stands, so that copies of the program
// capturing into one folder never touch each other's (also copies that
// share a process id, each in a namespace of its own); once whole it is
// renamed to its capture name. While a temporary name is taken the next is
// drawn, up to temporaryCaptureNameCount of them; then the capture fails.
constexpr int temporaryCaptureNameCount = 100;
std::string temporaryCaptureName(uint64_t randomPart);
