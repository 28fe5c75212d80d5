// Win32 backend: the file calls of platform/files.h.
// Implemented: all of them, through CreateFileA, _open, DeleteFileA,
// GetFileAttributesA and MoveFileExA. What this process may replace is what
// the system lets it replace: a file's owner is not looked at, since another
// user's file is guarded by its rights, and nothing tells an entry seen from
// one put there later.
// Missing: nothing.

#include "platform/files.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

bool opensForReading(const char* path)
{
    // Backup semantics let a folder open as well.
    HANDLE opened = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(opened);
    return true;
}

FILE* openFileForReading(const char* path)
{
    // Without backup semantics a folder does not open.
    HANDLE opened = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return nullptr;
    // Only a file on a disk: not a device such as NUL or CON, nor a pipe.
    if (GetFileType(opened) != FILE_TYPE_DISK) {
        CloseHandle(opened);
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(opened), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(opened);
        return nullptr;
    }
    FILE* file = _fdopen(descriptor, "rb");
    if (file == nullptr)
        _close(descriptor);
    return file;
}

FILE* createNewFile(const char* path)
{
    const int descriptor = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0)
        return nullptr;
    FILE* file = _fdopen(descriptor, "wb");
    if (!file)
        _close(descriptor);
    return file;
}

void removeFile(const char* path) { DeleteFileA(path); }

RenameResult renameToFreeName(const char* from, const char* to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails where a file is.
    if (MoveFileExA(from, to, 0))
        return RenameResult::Renamed;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? RenameResult::NameTaken
                                                                        : RenameResult::Failed;
}

std::optional<FileIdentity> replaceableEntry(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return FileIdentity{};
}

bool replaceEntry(const char* from, const char* to, const FileIdentity&)
{
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}
