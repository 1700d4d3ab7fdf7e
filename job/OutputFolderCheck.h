// The output folder check of both pages and the command line.
#pragma once

#include "platform/FileSystem.h"
#include "platform/Find.h"

// An existing entry (file or folder) passes as typed; a path that no search finds (the
// root "/") passes when it is a folder on a volume that is not read-only.
inline bool IsValidOutputFolder(const char* path)
{
    return platform::PathExists(path) || platform::IsWritableVolumeFolder(path);
}
