// Delete, create a folder, and the volume test, on POSIX.
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/FileLocks.h"
#include "platform/NameMatch.h"
#include "platform/Path.h"

namespace platform {

int DeleteFileAt(const char* path)
{
    char resolved[kMaxPath + 1];
    if (!ResolveExactPath(path, resolved)) {
        return 0;
    }
    struct stat info;
    if (lstat(resolved, &info) != 0 || S_ISDIR(info.st_mode)) {
        return 0;
    }
    if (!S_ISREG(info.st_mode)) {
        return unlink(resolved) == 0 ? 1 : 0;
    }
    // A file held open without sharing cannot be deleted, here or by another
    // process that holds its flock: claim it for the moment of the unlink.
    int fd = open(resolved, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return unlink(resolved) == 0 ? 1 : 0;
    }
    FileIdentity identity{info.st_dev, info.st_ino};
    int deleted = 0;
    if (ClaimFile(fd, identity, LockMode::Exclusive)) {
        deleted = unlink(resolved) == 0 ? 1 : 0;
        close(fd);
        ReleaseFile(identity, LockMode::Exclusive);
    } else {
        close(fd);
    }
    return deleted;
}

int CreateFolder(const char* path)
{
    if (!IsPathWithinLimit(path)) {
        return 0;
    }
    return mkdir(path, 0777) == 0 ? 1 : 0;
}

int IsWritableVolumeFolder(const char* path)
{
    if (!IsPathWithinLimit(path) || path[0] == '\0') {
        return 0;
    }
    struct statvfs volume;
    struct stat info;
    if (statvfs(path, &volume) != 0 || stat(path, &info) != 0) {
        return 0;
    }
    return S_ISDIR(info.st_mode) && (volume.f_flag & ST_RDONLY) == 0 ? 1 : 0;
}

}  // namespace platform
