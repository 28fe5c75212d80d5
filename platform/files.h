#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

// Files by name, where the operating systems differ.

// True when something under the name opens for reading, a folder included.
// Never waits: a FIFO without a writer counts as well.
bool opensForReading(const char* path);
// A regular file opened for binary reading, or null when there is none
// under the name. Anything else (a folder, a FIFO, a device) counts as
// missing: reading it could wait for ever or never end. Never waits.
FILE* openFileForReading(const char* path);
// A new file for binary writing, or null when the name is taken; a link put
// under the name is never written through.
FILE* createNewFile(const char* path);
// Removes a file or a link; never a folder.
void removeFile(const char* path);

enum class RenameResult { Renamed, NameTaken, Failed };
// Renames from to a name nothing stands under yet, in one step, so that a
// file another process has just put there is never replaced: NameTaken
// when something is there.
RenameResult renameToFreeName(const char* from, const char* to);

// What stood under a name when it was looked at, to be told apart from
// whatever another process puts there later.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t number = 0;
};
// What stands under the name when this process may replace it: a file or a
// link, never a folder, and where files have owners one of this process's
// user. Another user's file is left alone even where the folder's rights
// would let it be replaced.
std::optional<FileIdentity> replaceableEntry(const char* path);
// Renames from over to, provided what stands there is still the entry seen:
// one that another process put there meanwhile is never replaced. False, with
// from left as it was, when it is not or the rename fails.
bool replaceEntry(const char* from, const char* to, const FileIdentity& seen);
