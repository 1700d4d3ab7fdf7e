// The output folder check of both pages and the command line.
#pragma once

#include <cstring>

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Find.h"

// An existing entry (file or folder) passes as typed; a path that no search finds (the
// root "/") passes when it is a folder on a volume that is not read-only.
inline bool IsValidOutputFolder(const char* path)
{
    return platform::PathExists(path) || platform::IsWritableVolumeFolder(path);
}

// The folder that the check found, under its real name: a last component that the search matched
// without regard to case ("out" typed, "OUT" on disk) is put as the file system has it, so the
// job writes into that folder. Folders along the path and a path that no search finds (the root)
// stay as typed. path holds kMaxPath + 1 bytes and is changed in place.
inline void ResolveOutputFolder(char* path)
{
    platform::FindData found;
    platform::FindHandle search = platform::FindFirst(path, &found);
    if (search == nullptr) return;
    platform::FindClose(search);
    char* slash = platform::LastChar(path, platform::kSeparator);
    char* name = slash != nullptr ? slash + 1 : path;
    // The same length, so the path still fits; only the case of its ASCII letters can differ.
    if (std::strlen(found.name) == std::strlen(name)) std::memcpy(name, found.name, std::strlen(name));
}
