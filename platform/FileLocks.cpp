// The in-process table of held files and the flock behind it.
#include "platform/FileLocks.h"

#include <sys/file.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/SystemCalls.h"

namespace platform {

namespace {

// Settles each file claim in two steps under one mutex: the table rules on conflicts inside the
// process, then a non-blocking flock rules on those with other processes. A file has at most one
// entry, either a single exclusive claim or a count of shared ones. Folder locks use the flock
// step alone, without the table.
struct HeldFile {
    FileIdentity identity;
    LockMode mode;
    int count;  // claims of that mode
};

std::mutex g_tableMutex;
std::vector<HeldFile> g_heldFiles;

// 0: no unlocked claim yet; 1: one was taken and not yet told; 2: told.
std::atomic<int> g_lockNote{0};

bool SameFile(const FileIdentity& a, const FileIdentity& b)
{
    return a.device == b.device && a.inode == b.inode;
}

HeldFile* Find(const FileIdentity& identity)
{
    for (HeldFile& held : g_heldFiles) {
        if (SameFile(held.identity, identity)) {
            return &held;
        }
    }
    return nullptr;
}

// What a file system without locks answers: the lock is not kept, nothing else went wrong.
bool KeepsNoLocks(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL;
}

}  // namespace

int LockDescriptor(int fd, LockMode mode)
{
    // ClaimFile calls this with the table mutex held, so a lock that waited would stall other
    // claims and releases.
    const int operation = (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int result;
    do {
        const SystemCalls& calls = CurrentSystemCalls();
        result = calls.flock != nullptr ? calls.flock(fd, operation) : ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    if (result != 0 && KeepsNoLocks(errno)) {
        int none = 0;
        // Only 0 becomes 1, so a later unlocked claim cannot revive a note already told.
        g_lockNote.compare_exchange_strong(none, 1);
        return 1;
    }
    return result == 0 ? 1 : 0;
}

int ClaimFile(int fd, FileIdentity identity, LockMode mode)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    HeldFile* held = Find(identity);
    if (held != nullptr && (mode == LockMode::Exclusive || held->mode == LockMode::Exclusive)) {
        errno = EWOULDBLOCK;
        return 0;
    }
    // The table changes only after this succeeds, so a refusal leaves nothing to undo.
    if (!LockDescriptor(fd, mode)) {
        return 0;
    }
    if (held != nullptr) {
        ++held->count;
    } else {
        g_heldFiles.push_back({identity, mode, 1});
    }
    return 1;
}

void ReleaseFile(FileIdentity identity, LockMode mode)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    for (auto it = g_heldFiles.begin(); it != g_heldFiles.end(); ++it) {
        if (SameFile(it->identity, identity) && it->mode == mode) {
            // After two shared claims the first release leaves 1, which still bars an exclusive
            // claim; the second erases the entry.
            if (--it->count == 0) {
                g_heldFiles.erase(it);
            }
            return;
        }
    }
}

int LockNoteDue()
{
    int due = 1;
    return g_lockNote.compare_exchange_strong(due, 2) ? 1 : 0;
}

}  // namespace platform
