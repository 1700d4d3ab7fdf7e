// Directory search: find-first / find-next on exact paths and wildcard patterns.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Path.h"

namespace platform {

struct FindData {
    char name[kMaxPath + 1];  // the entry's name, as the file system has it
    int isDirectory;  // 1 for a folder (also a link to one)
    uint64_t size;  // bytes, 0 for folders
    int isHidden;  // 1 when the name begins with "." ("." and ".." too)
};

struct FindObject;
using FindHandle = FindObject*;

// Starts a search. The last component of the pattern may hold '*' and '?'
// wildcards, compared without regard to ASCII case ("*.*" matches every name,
// "." and ".." included); a pattern without wildcards names one entry, matched
// exactly or else case-blind. Folders along the pattern are taken as they are;
// an empty folder part ("/*.wav") is the root. Entries come in listing order
// (CompareListingOrder: bytes with ASCII letters lower-cased, ties by the bytes). A search on the root "/", or on any
// pattern ending in "/", finds nothing. Returns nullptr when nothing is found.
FindHandle FindFirst(const char* pattern, FindData* data);

// Next entry of the search; 1 when one was found.
int FindNext(FindHandle search, FindData* data);

void FindClose(FindHandle search);

// Searches JoinPath(folder, wildcard) and calls visit for each entry found, in
// listing order, until visit returns false. 0 when the search found nothing or
// its pattern would exceed the limit.
int ForEachEntry(const char* folder, const char* wildcard, const std::function<bool(const FindData&)>& visit);

// 1 when path names a folder (or a link to one), as the file system has it.
int IsFolderPath(const char* path);

// 1 when a find-first on the exact path finds an entry (file or folder);
// '*' and '?' in path are taken as plain characters of a name.
int PathExists(const char* path);

}  // namespace platform
