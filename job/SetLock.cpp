// Locks on mono sets, and what a refused one tells the user.
#include "job/SetLock.h"

#include <cerrno>

#include "job/JobTexts.h"
#include "platform/Folder.h"

std::string LockSet(int folder, platform::LockMode mode)
{
    if (platform::LockFolder(folder, mode)) {
        return "";
    }
    if (errno != EWOULDBLOCK) {
        return set_text::LockFailed(errno);
    }
    if (mode == platform::LockMode::Exclusive && platform::FolderHasOnlyReaders(folder)) {
        return set_text::kBeingRead;
    }
    return set_text::kBeingWritten;
}

std::string TakeNoLocksNote()
{
    return platform::LockNoteDue() ? set_text::kNoLocks : "";
}
