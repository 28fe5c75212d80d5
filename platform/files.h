#pragma once

#include <cstdio>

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
// Renames from over to, replacing a file under that name.
bool replaceFile(const char* from, const char* to);

enum class RenameResult { Renamed, NameTaken, Failed };
// Renames from to a name nothing stands under yet, in one step, so that a
// file another process has just put there is never replaced: NameTaken
// when something is there.
RenameResult renameToFreeName(const char* from, const char* to);

// This process's id: files named after it belong to it alone.
unsigned long currentProcessId();
