// The in-process table of held files and the flock behind it.
#include "platform/ExclusiveFiles.h"

#include <sys/file.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// Held across both the table search and the flock in ClaimExclusive, so two threads cannot both
// claim one file.
std::mutex g_tableMutex;
std::vector<FileIdentity> g_heldFiles;

bool SameFile(const FileIdentity& a, const FileIdentity& b)
{
    // Inode numbers repeat across devices, so both must match.
    return a.device == b.device && a.inode == b.inode;
}

}  // namespace

int ClaimExclusive(int fd, FileIdentity identity)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    for (const FileIdentity& held : g_heldFiles) {
        if (SameFile(held, identity)) {
            return 0;
        }
    }
    int result;
    do {
        // Without LOCK_NB a wait here would keep the mutex and stall other claims and releases.
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    // Other errors, such as a file system without flock, still lead to a table entry and success.
    if (result != 0 && errno == EWOULDBLOCK) {
        return 0;
    }
    g_heldFiles.push_back(identity);
    return 1;
}

void ReleaseExclusive(FileIdentity identity)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    // At most one entry matches, since a claim refuses duplicates.
    for (auto it = g_heldFiles.begin(); it != g_heldFiles.end(); ++it) {
        if (SameFile(*it, identity)) {
            g_heldFiles.erase(it);
            return;
        }
    }
}

}  // namespace platform
