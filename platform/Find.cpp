// Directory search on POSIX: one exact entry, or the case-blind wildcard matches of a folder in listing order.
#include "platform/Find.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/NameMatch.h"

namespace platform {

struct FindObject {
    DIR* dir = nullptr;  // null for a search on one exact name, which is done after the first
    std::vector<std::string> names;  // the matching names, in listing order
    std::size_t next = 0;  // the name the next FindNext describes
};

namespace {

// Links count as what they point at, so a linked folder lists as a folder; a
// dangling link lists as a file of size 0. An entry that vanished gives false.
bool Describe(int folderFd, const char* name, FindData* data)
{
    struct stat info;
    if (fstatat(folderFd, name, &info, 0) != 0 && fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    std::strcpy(data->name, name);
    data->isDirectory = S_ISDIR(info.st_mode) ? 1 : 0;
    data->isHidden = name[0] == '.' ? 1 : 0;
    data->size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
    return true;
}

// readdir's order is the order of the directory's hash or its history; a folder lists in one
// order that does not depend on the file system, as the platform of the folder views does.
void ReadMatches(FindObject* search, const char* pattern)
{
    while (dirent* entry = readdir(search->dir)) {
        if (MatchWildcard(pattern, entry->d_name)) search->names.emplace_back(entry->d_name);
    }
    std::sort(search->names.begin(), search->names.end(),
              [](const std::string& a, const std::string& b) { return CompareListingOrder(a.c_str(), b.c_str()) < 0; });
}

bool NextMatch(FindObject* search, FindData* data)
{
    while (search->next < search->names.size()) {
        if (Describe(dirfd(search->dir), search->names[search->next++].c_str(), data)) return true;
    }
    return false;
}

}  // namespace

FindHandle FindFirst(const char* pattern, FindData* data)
{
    if (data == nullptr || !IsPathWithinLimit(pattern)) {
        return nullptr;
    }
    char folder[kMaxPath + 1];
    const char* last = SplitLastComponent(pattern, folder);
    if (*last == '\0') {
        return nullptr;
    }
    if (!HasWildcard(last)) {
        char resolved[kMaxPath + 1];
        if (!ResolveExactPath(pattern, resolved)) {
            return nullptr;
        }
        const char* name = resolved + (last - pattern);
        if (!Describe(AT_FDCWD, resolved, data)) {
            return nullptr;
        }
        std::strcpy(data->name, name);
        return new (std::nothrow) FindObject;
    }
    auto* search = new (std::nothrow) FindObject;
    if (search == nullptr) {
        return nullptr;
    }
    search->dir = opendir(folder);
    if (search->dir != nullptr) ReadMatches(search, last);
    if (search->dir == nullptr || !NextMatch(search, data)) {
        FindClose(search);
        return nullptr;
    }
    return search;
}

int FindNext(FindHandle search, FindData* data)
{
    if (search == nullptr || search->dir == nullptr || data == nullptr) {
        return 0;
    }
    return NextMatch(search, data) ? 1 : 0;
}

void FindClose(FindHandle search)
{
    if (search == nullptr) {
        return;
    }
    if (search->dir != nullptr) {
        closedir(search->dir);
    }
    delete search;
}

int ForEachEntry(const char* folder, const char* wildcard, const std::function<bool(const FindData&)>& visit)
{
    char pattern[kMaxPath + 1];
    if (!JoinPath(pattern, folder, wildcard)) {
        return 0;
    }
    FindData entry;
    FindHandle search = FindFirst(pattern, &entry);
    if (search == nullptr) {
        return 0;
    }
    while (visit(entry) && FindNext(search, &entry)) {
    }
    FindClose(search);
    return 1;
}

int IsFolderPath(const char* path)
{
    struct stat info;
    return path != nullptr && stat(path, &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

int PathExists(const char* path)
{
    char resolved[kMaxPath + 1];
    return ResolveExactPath(path, resolved);
}

}  // namespace platform
