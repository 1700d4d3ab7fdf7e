// Folder descriptors and the *at calls on POSIX.
#include "platform/Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/SystemCalls.h"

namespace platform {

FolderDescriptor::~FolderDescriptor()
{
    Reset();
}

void FolderDescriptor::Reset(int fd)
{
    if (m_fd >= 0) {
        close(m_fd);
    }
    m_fd = fd;
}

int OpenFolder(const char* path)
{
    int fd;
    do {
        fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == EACCES) {
        // A drop folder that may be written but not read: its descriptor still names it for the
        // *at calls that make, rename and remove entries in it.
        do {
            fd = open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            errno = EACCES;
        }
    }
    return fd;
}

int IsFolderReadable(int folder)
{
    const int flags = fcntl(folder, F_GETFL);
    return flags >= 0 && (flags & O_PATH) == 0 ? 1 : 0;
}

int OpenSubfolder(int folder, const char* name)
{
    int fd;
    do {
        fd = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int MakeSubfolder(int folder, const char* name)
{
    return mkdirat(folder, name, 0777) == 0 ? 1 : 0;
}

namespace {

EntryKind KindOf(const struct stat& info)
{
    if (S_ISREG(info.st_mode)) {
        return EntryKind::File;
    }
    if (S_ISDIR(info.st_mode)) {
        return EntryKind::Folder;
    }
    return S_ISLNK(info.st_mode) ? EntryKind::Link : EntryKind::Other;
}

}  // namespace

EntryKind EntryKindAt(int folder, const char* name)
{
    struct stat info;
    return fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 ? KindOf(info) : EntryKind::None;
}

EntryKind EntryOnDiskAt(int folder, const char* name, std::string* onDisk)
{
    *onDisk = name;
    const SystemCalls& calls = CurrentSystemCalls();
    struct stat info;
    if ((calls.fstatat != nullptr ? calls.fstatat : ::fstatat)(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return EntryKind::None;
    }
    // Only a file system that folds case finds an entry that the listing holds under another
    // spelling: the entry of the same inode is the one it answered for. Where the listing holds
    // the exact name (any file system, the name spelt as on disk) no entry is looked at.
    const std::vector<std::string> entries = EntryNamesAt(folder);
    if (std::find(entries.begin(), entries.end(), name) == entries.end()) {
        for (const std::string& entry : entries) {
            struct stat other;
            if (fstatat(folder, entry.c_str(), &other, AT_SYMLINK_NOFOLLOW) == 0 && other.st_ino == info.st_ino &&
                other.st_dev == info.st_dev) {
                *onDisk = entry;
                break;
            }
        }
    }
    return KindOf(info);
}

std::vector<std::string> EntryNamesAt(int folder)
{
    std::vector<std::string> names;
    // fdopendir takes over the descriptor it is given, so it gets a copy of its own.
    const int copy = fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        return names;
    }
    DIR* listing = fdopendir(copy);
    if (listing == nullptr) {
        close(copy);
        return names;
    }
    rewinddir(listing);
    while (const dirent* entry = readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(listing);
    return names;
}

int RenameAt(int folder, const char* from, const char* to)
{
    return renameat(folder, from, folder, to) == 0 ? 1 : 0;
}

int UnlinkAt(int folder, const char* name)
{
    return unlinkat(folder, name, 0) == 0 ? 1 : 0;
}

int SyncFolder(int folder)
{
    if (!IsFolderReadable(folder)) {
        errno = EACCES;
        return 0;
    }
    int result;
    do {
        result = fsync(folder);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 1 : 0;
}

int LockFolder(int folder, LockMode mode)
{
    return LockDescriptor(folder, mode);
}

int FolderHasOnlyReaders(int folder)
{
    if (!LockDescriptor(folder, LockMode::Shared)) {
        return 0;
    }
    flock(folder, LOCK_UN);
    return 1;
}

}  // namespace platform
