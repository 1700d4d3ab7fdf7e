// Readers share, writers exclude: which files this process holds, plus an flock that other processes see.
#pragma once

#include <sys/types.h>

namespace platform {

struct FileIdentity {
    dev_t device;
    ino_t inode;
};

enum class LockMode { Shared, Exclusive };

// Claims the file open on fd: a shared claim sits beside other shared ones, an exclusive one
// beside none, in this process (a table) and in others (flock). 1 when taken; 0 with errno
// EWOULDBLOCK when a holder of the other kind (or any, for an exclusive claim) has it, or with
// the lock call's own errno when it failed for another reason. On a file system without locks
// the claim is taken on the table alone, and LockNoteDue says so once.
int ClaimFile(int fd, FileIdentity identity, LockMode mode);

// Gives up one claim of that mode; closing fd drops the flock.
void ReleaseFile(FileIdentity identity, LockMode mode);

// The flock under every claim, non-blocking and retried on EINTR: 0 with errno. A file system
// that keeps no locks counts as taken (see LockNoteDue).
int LockDescriptor(int fd, LockMode mode);

// 1 the first time it is asked after a lock was taken on a file system that keeps none, so a
// job can say once that another job could not be kept out; 0 otherwise.
int LockNoteDue();

}  // namespace platform
