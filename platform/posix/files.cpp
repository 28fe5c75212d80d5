// POSIX backend: the file calls of platform/files.h, for the SDL2 build.
// Implemented: all of them, through open, fopen's exclusive mode, unlink and
// rename.
// Missing: nothing.

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool opensForReading(const char* path)
{
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    close(descriptor);
    return true;
}

static bool isRegularFile(const struct stat& status) { return S_ISREG(status.st_mode); }

FILE* openFileForReading(const char* path)
{
    // Looked at before it is opened: opening a device can do something.
    struct stat status;
    if (stat(path, &status) != 0 || !isRegularFile(status))
        return nullptr;
    // Without O_NONBLOCK, opening a FIFO put there meanwhile would wait for
    // a writer; what was opened is looked at again.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    FILE* file = nullptr;
    const int flags = fcntl(descriptor, F_GETFL);
    if (fstat(descriptor, &status) == 0 && isRegularFile(status) && flags != -1 &&
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0)
        file = fdopen(descriptor, "rb");
    if (file == nullptr)
        close(descriptor);
    return file;
}

FILE* createNewFile(const char* path) { return std::fopen(path, "wbx"); }

void removeFile(const char* path) { unlink(path); }

bool replaceFile(const char* from, const char* to) { return std::rename(from, to) == 0; }
