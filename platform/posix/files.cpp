// POSIX backend: the file calls of platform/files.h, for the SDL2 build and
// the browser build (Emscripten's file system in the page's memory).
// Implemented: all of them, through open, fopen's exclusive mode, unlink,
// lstat, renameat2 without replacing (or link and unlink on a file system
// without it) and renameat2's exchange (or rename on a file system without
// it).
// Missing: nothing.

#include "platform/files.h"

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>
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

RenameResult renameToFreeName(const char* from, const char* to)
{
#ifdef __EMSCRIPTEN__
    // The page's file system has no links, and it is the page's alone:
    // nothing can take the name between the look and the rename.
    struct stat status;
    if (lstat(to, &status) == 0)
        return RenameResult::NameTaken;
    return std::rename(from, to) == 0 ? RenameResult::Renamed : RenameResult::Failed;
#else
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return RenameResult::Renamed;
    if (errno == EEXIST)
        return RenameResult::NameTaken;
    if (errno != EINVAL && errno != ENOSYS)
        return RenameResult::Failed;
#endif
    // A file system that cannot rename without replacing: a second link
    // claims the name just as well, then the first goes.
    if (link(from, to) != 0)
        return errno == EEXIST ? RenameResult::NameTaken : RenameResult::Failed;
    unlink(from);
    return RenameResult::Renamed;
#endif
}

static std::optional<FileIdentity> entryIdentity(const char* path, struct stat& status)
{
    if (lstat(path, &status) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

static bool isEntrySeen(const char* path, const FileIdentity& seen)
{
    struct stat status;
    const std::optional<FileIdentity> identity = entryIdentity(path, status);
    return identity && identity->device == seen.device && identity->number == seen.number;
}

std::optional<FileIdentity> replaceableEntry(const char* path)
{
    struct stat status;
    const std::optional<FileIdentity> identity = entryIdentity(path, status);
    if (!identity || S_ISDIR(status.st_mode) || status.st_uid != geteuid())
        return std::nullopt;
    return identity;
}

bool replaceEntry(const char* from, const char* to, const FileIdentity& seen)
{
#if defined(RENAME_EXCHANGE) && !defined(__EMSCRIPTEN__)
    // The two entries change places in one step; then from holds what stood
    // under to. The entry seen goes; one that another process put there
    // meanwhile goes back where it was.
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0) {
        if (isEntrySeen(from, seen)) {
            unlink(from);
            return true;
        }
        // Should that fail, this file stays under to and the other under
        // from, which the caller then leaves alone.
        return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) != 0;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system that cannot exchange: the entry is looked at once more
    // just before it is replaced.
    return isEntrySeen(to, seen) && std::rename(from, to) == 0;
}
