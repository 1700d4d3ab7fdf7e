// No sharing: which files this process holds, plus an flock that other processes see.
#pragma once

#include <sys/types.h>

namespace platform {

struct FileIdentity {
    dev_t device;
    ino_t inode;
};

// Claims the file open on fd for this holder alone: fails when this process
// holds it already or another process holds an flock on it. On a file system
// without flock support only the in-process table guards it.
int ClaimExclusive(int fd, FileIdentity identity);

// Gives up the claim; closing fd drops the flock.
void ReleaseExclusive(FileIdentity identity);

}  // namespace platform
