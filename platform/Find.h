// Directory search: find-first / find-next on exact paths and wildcard patterns.
#pragma once

#include <cstdint>

#include "platform/Path.h"

namespace platform {

struct FindData {
    char name[kMaxPath + 1];  // the entry's name, as the file system has it
    int isDirectory;          // 1 for a folder
    uint64_t size;            // bytes, 0 for folders
};

struct FindObject;
using FindHandle = FindObject*;

// Starts a search. The last component of the pattern may hold '*' and '?'
// wildcards, compared without regard to ASCII case; a pattern without
// wildcards names one entry, matched exactly or else case-blind. A search on
// the root "/" finds nothing. Returns nullptr when nothing is found.
FindHandle FindFirst(const char* pattern, FindData* data);

// Next entry of the search; 1 when one was found.
int FindNext(FindHandle search, FindData* data);

void FindClose(FindHandle search);

// 1 when a find-first on the exact path finds an entry (file or folder).
int PathExists(const char* path);

}  // namespace platform
