// POSIX backend: the file calls of platform/files.h, for the SDL2 build.
// Implemented: all of them, through open, fopen's exclusive mode, unlink and
// rename.
// Missing: nothing.

#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

bool opensForReading(const char* path)
{
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    close(descriptor);
    return true;
}

FILE* createNewFile(const char* path) { return std::fopen(path, "wbx"); }

void removeFile(const char* path) { unlink(path); }

bool replaceFile(const char* from, const char* to) { return std::rename(from, to) == 0; }
