// Buffered file handles on POSIX descriptors: readers share, writers exclude.
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include "platform/FileLocks.h"
#include "platform/NameMatch.h"
#include "platform/Path.h"
#include "platform/SystemCalls.h"

namespace platform {

// One window of the file, [bufferStart, bufferStart + bufferFill), mirrors
// the file's content; the part [dirtyBegin, dirtyEnd) of it still has to be
// written. Every byte inside the window is valid, so rewriting the whole dirty
// range at once never stores stale bytes.
struct FileObject {
    int fd = -1;
    FileIdentity identity{};
    LockMode lockMode = LockMode::Shared;
    bool writable = false;
    unsigned char* buffer = nullptr;
    int64_t bufferStart = 0;
    std::size_t bufferFill = 0;
    std::size_t dirtyBegin = 0;
    std::size_t dirtyEnd = 0;
    int64_t position = 0;
    int64_t diskSize = 0;  // what the file holds on disk, without the window
    bool failed = false;
    int errorCode = 0;
    // A read the system refused (not the end of the file), kept apart from the write errors:
    // a source that cannot be read is not an output that cannot be written.
    bool readFailed = false;
    int readErrorCode = 0;
    int64_t readErrorPosition = -1;
    std::size_t readAhead = 0;  // bytes the next refill asks for; grows while reading runs on
};

namespace {

constexpr std::size_t kBufferSize = kFileBufferSize;
// A chunk walk reads a few header bytes and seeks on, and a folder scan reads only the
// fmt chunk: they get a small read-ahead. Sequential reading doubles it up to the buffer.
constexpr std::size_t kFirstReadAhead = kFileFirstReadAhead;

// An empty window holds nothing, wherever it starts (room asked for past the end and not used).
int64_t LogicalSize(const FileObject* file)
{
    if (file->bufferFill == 0) {
        return file->diskSize;
    }
    return std::max(file->diskSize, file->bufferStart + static_cast<int64_t>(file->bufferFill));
}

bool InWindow(const FileObject* file, int64_t position)
{
    return position >= file->bufferStart && position < file->bufferStart + static_cast<int64_t>(file->bufferFill);
}

void RecordFailure(FileObject* file, int error)
{
    if (!file->failed) {
        file->failed = true;
        file->errorCode = error;
    }
    // What the window held may never reach the disk, so it no longer mirrors
    // the file: drop it and take the size from the disk again.
    file->bufferFill = 0;
    file->dirtyBegin = file->dirtyEnd = 0;
    struct stat info;
    if (fstat(file->fd, &info) == 0) {
        file->diskSize = info.st_size;
    }
}

bool Flush(FileObject* file)
{
    if (file->dirtyBegin == file->dirtyEnd) {
        return true;
    }
    const SystemCalls& calls = CurrentSystemCalls();
    std::size_t done = file->dirtyBegin;
    while (done < file->dirtyEnd) {
        ssize_t stored = calls.pwrite(file->fd, file->buffer + done, file->dirtyEnd - done,
                                      static_cast<off_t>(file->bufferStart + static_cast<int64_t>(done)));
        if (stored < 0 && errno == EINTR) {
            continue;
        }
        if (stored <= 0) {
            // A write that stores nothing without saying why is a full medium.
            RecordFailure(file, stored < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(stored);
    }
    file->diskSize = std::max(file->diskSize, file->bufferStart + static_cast<int64_t>(file->dirtyEnd));
    file->dirtyBegin = file->dirtyEnd = 0;
    return true;
}

// Starts a new window at the current position, read ahead from the disk.
bool Refill(FileObject* file)
{
    if (!Flush(file)) {
        return false;
    }
    const bool sequential = file->bufferFill > 0 &&
                            file->position == file->bufferStart + static_cast<int64_t>(file->bufferFill);
    // A window that writes filled has no read-ahead to double yet.
    file->readAhead = sequential && file->readAhead > 0 ? std::min(file->readAhead * 2, kBufferSize) : kFirstReadAhead;
    file->bufferStart = file->position;
    file->bufferFill = 0;
    int64_t available = file->diskSize - file->position;
    std::size_t wanted = available < static_cast<int64_t>(file->readAhead)
                             ? static_cast<std::size_t>(std::max<int64_t>(available, 0))
                             : file->readAhead;
    const SystemCalls& calls = CurrentSystemCalls();
    while (file->bufferFill < wanted) {
        ssize_t got = calls.pread(file->fd, file->buffer + file->bufferFill, wanted - file->bufferFill,
                                  static_cast<off_t>(file->bufferStart + static_cast<int64_t>(file->bufferFill)));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Bytes before a stretch that cannot be read still serve the reads that want only
        // them: the read that reaches the stretch starts a refill there and fails.
        if (got < 0 && file->bufferFill > 0) {
            break;
        }
        if (got < 0) {
            file->readFailed = true;
            file->readErrorCode = errno;
            file->readErrorPosition = file->bufferStart + static_cast<int64_t>(file->bufferFill);
            return false;
        }
        if (got == 0) {
            break;
        }
        file->bufferFill += static_cast<std::size_t>(got);
    }
    return true;
}

void MarkDirty(FileObject* file, std::size_t begin, std::size_t end)
{
    if (file->dirtyBegin == file->dirtyEnd) {
        file->dirtyBegin = begin;
        file->dirtyEnd = end;
    } else {
        file->dirtyBegin = std::min(file->dirtyBegin, begin);
        file->dirtyEnd = std::max(file->dirtyEnd, end);
    }
}

// Takes the count bytes at start in the window as written at the position, and moves past them.
void TakeWritten(FileObject* file, std::size_t start, std::size_t count)
{
    MarkDirty(file, start, start + count);
    file->bufferFill = std::max(file->bufferFill, start + count);
    file->position += static_cast<int64_t>(count);
}

// Why an entry cannot be opened as a file, from what a stat of it says: 0 for a regular file.
int NotAFileError(const struct stat& info)
{
    if (S_ISREG(info.st_mode)) {
        return 0;
    }
    return S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
}

// Claims the file just opened on fd and wraps it in a handle; closes fd on failure, keeping the
// errno that tells why. The entry was looked at before the open; what the open got is looked at
// again, so an entry swapped meanwhile for a folder, a device or a pipe is still refused.
FileHandle ClaimOpened(int fd, int flags, bool truncate, LockMode mode)
{
    if (fd < 0) {
        return nullptr;
    }
    struct stat info;
    const int statError = fstat(fd, &info) != 0 ? errno : NotAFileError(info);
    if (statError != 0) {
        close(fd);
        errno = statError;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FileIdentity identity{info.st_dev, info.st_ino};
    if (!ClaimFile(fd, identity, mode)) {
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    // Truncated only once the file is ours: O_TRUNC would have cut a file
    // that another holder still has open. A new, empty file is not cut: ext4
    // takes a cut to 0 as a file being replaced and writes it out on close.
    auto* file = new (std::nothrow) FileObject;
    unsigned char* buffer = new (std::nothrow) unsigned char[kBufferSize];
    if (file == nullptr || buffer == nullptr || (truncate && info.st_size > 0 && ftruncate(fd, 0) != 0)) {
        const int error = file == nullptr || buffer == nullptr ? ENOMEM : errno;
        delete file;
        delete[] buffer;
        close(fd);
        ReleaseFile(identity, mode);
        errno = error;
        return nullptr;
    }
    file->fd = fd;
    file->identity = identity;
    file->lockMode = mode;
    file->writable = (flags & O_ACCMODE) == O_RDWR;
    file->buffer = buffer;
    file->diskSize = truncate ? 0 : info.st_size;
    return file;
}

// Opens path and claims it. O_NONBLOCK keeps a FIFO swapped in after the look from stalling
// the open.
FileHandle OpenClaimed(const char* path, int flags, bool truncate, LockMode mode)
{
    int fd;
    do {
        fd = open(path, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    return ClaimOpened(fd, flags, truncate, mode);
}

// The same relative to a folder descriptor; links are never followed.
FileHandle OpenClaimedAt(int folder, const char* name, int flags, LockMode mode)
{
    int fd;
    do {
        fd = openat(folder, name, flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    return ClaimOpened(fd, flags, false, mode);
}

// Looks at the entry before anything opens it: 1 for a regular file, else 0 with errno.
// follow: a link counts as what it points at.
bool IsFileEntry(int folder, const char* name, bool follow)
{
    struct stat info;
    if (fstatat(folder, name, &info, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (!follow && S_ISLNK(info.st_mode)) {
        errno = ELOOP;
        return false;
    }
    errno = NotAFileError(info);
    return errno == 0;
}

}  // namespace

FileHandle FileOpenExisting(const char* path)
{
    if (!IsPathWithinLimit(path)) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    // The user named this file: a link to one is followed. Only a name that is not there as
    // typed is looked for without regard to case.
    char resolved[kMaxPath + 1];
    if (!IsFileEntry(AT_FDCWD, path, true)) {
        if (errno != ENOENT) {
            return nullptr;
        }
        if (!ResolveExactPath(path, resolved) || std::strcmp(resolved, path) == 0) {
            errno = ENOENT;
            return nullptr;
        }
        if (!IsFileEntry(AT_FDCWD, resolved, true)) {
            return nullptr;
        }
        path = resolved;
    }
    return OpenClaimed(path, O_RDONLY, false, LockMode::Shared);
}

FileHandle FileCreateAlways(const char* path)
{
    if (!IsPathWithinLimit(path)) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    struct stat info;
    const int notAFile = stat(path, &info) == 0 ? NotAFileError(info) : 0;
    if (notAFile != 0) {
        errno = notAFile;
        return nullptr;
    }
    return OpenClaimed(path, O_RDWR | O_CREAT, true, LockMode::Exclusive);
}

FileHandle FileCreateNewAt(int folder, const char* name)
{
    return OpenClaimedAt(folder, name, O_RDWR | O_CREAT | O_EXCL, LockMode::Exclusive);
}

FileHandle FileOpenExistingAt(int folder, const char* name)
{
    if (!IsFileEntry(folder, name, false)) {
        return nullptr;
    }
    return OpenClaimedAt(folder, name, O_RDONLY, LockMode::Exclusive);
}

int FileSyncData(FileHandle file)
{
    if (file == nullptr || !Flush(file) || file->failed) {
        return 0;
    }
    int result;
    do {
        result = fdatasync(file->fd);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        RecordFailure(file, errno);
        return 0;
    }
    return 1;
}

int FileRead(FileHandle file, void* buffer, uint32_t count, uint32_t* delivered)
{
    uint32_t done = 0;
    if (delivered != nullptr) {
        *delivered = 0;
    }
    if (file == nullptr || file->readFailed || (buffer == nullptr && count > 0)) {
        return 0;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    int result = 1;
    while (done < count) {
        if (!InWindow(file, file->position)) {
            if (file->position >= LogicalSize(file)) {
                break;
            }
            if (!Refill(file)) {
                result = 0;
                break;
            }
            if (file->bufferFill == 0) {
                break;
            }
        }
        std::size_t offset = static_cast<std::size_t>(file->position - file->bufferStart);
        std::size_t n = std::min<std::size_t>(count - done, file->bufferFill - offset);
        std::memcpy(out + done, file->buffer + offset, n);
        done += static_cast<uint32_t>(n);
        file->position += static_cast<int64_t>(n);
    }
    if (delivered != nullptr) {
        *delivered = done;
    }
    return result;
}

int FileWrite(FileHandle file, const void* buffer, uint32_t count, uint32_t* written)
{
    if (written != nullptr) {
        *written = 0;
    }
    if (file == nullptr || !file->writable || file->failed || (buffer == nullptr && count > 0)) {
        return 0;
    }
    const auto* in = static_cast<const unsigned char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        int64_t offset = file->position - file->bufferStart;
        if (offset < 0 || offset > static_cast<int64_t>(file->bufferFill) ||
            offset >= static_cast<int64_t>(kBufferSize)) {
            // Whatever this call had put in the window went down with the
            // flush, so it reports nothing stored.
            if (!Flush(file)) {
                return 0;
            }
            file->bufferStart = file->position;
            file->bufferFill = 0;
            offset = 0;
        }
        std::size_t start = static_cast<std::size_t>(offset);
        std::size_t n = std::min<std::size_t>(count - done, kBufferSize - start);
        std::memcpy(file->buffer + start, in + done, n);
        TakeWritten(file, start, n);
        done += static_cast<uint32_t>(n);
    }
    if (written != nullptr) {
        *written = done;
    }
    return 1;
}

unsigned char* FileWriteSpace(FileHandle file, uint32_t count)
{
    if (file == nullptr || !file->writable || file->failed || count > kBufferSize) {
        return nullptr;
    }
    // The room lies past everything the window mirrors, so bytes built there and not committed
    // never stand in for the file's own.
    const int64_t offset = file->position - file->bufferStart;
    if (offset != static_cast<int64_t>(file->bufferFill) ||
        offset + static_cast<int64_t>(count) > static_cast<int64_t>(kBufferSize)) {
        if (!Flush(file)) {
            return nullptr;
        }
        file->bufferStart = file->position;
        file->bufferFill = 0;
        return file->buffer;
    }
    return file->buffer + offset;
}

int FileCommitWrite(FileHandle file, uint32_t count)
{
    if (file == nullptr || !file->writable || file->failed) {
        return 0;
    }
    const int64_t offset = file->position - file->bufferStart;
    if (offset < 0 || offset > static_cast<int64_t>(file->bufferFill) ||
        offset + static_cast<int64_t>(count) > static_cast<int64_t>(kBufferSize)) {
        return 0;
    }
    TakeWritten(file, static_cast<std::size_t>(offset), count);
    return 1;
}

int64_t FileSeek(FileHandle file, int64_t distance, int origin)
{
    if (file == nullptr || file->failed) {
        return -1;
    }
    int64_t base;
    switch (origin) {
    case kSeekBegin:
        base = 0;
        break;
    case kSeekCurrent:
        base = file->position;
        break;
    case kSeekEnd:
        base = LogicalSize(file);
        break;
    default:
        return -1;
    }
    if (distance > 0 && base > std::numeric_limits<int64_t>::max() - distance) {
        return -1;
    }
    int64_t target = base + distance;
    if (target < 0) {
        return -1;
    }
    // Leaving the window flushes now rather than at the next write, so a full
    // disk is reported by this seek already.
    bool leavesWindow = target < file->bufferStart ||
                        target > file->bufferStart + static_cast<int64_t>(file->bufferFill);
    if (leavesWindow && !Flush(file)) {
        return -1;
    }
    file->position = target;
    return target;
}

int64_t FileSize(FileHandle file)
{
    return file != nullptr ? LogicalSize(file) : -1;
}

int FileHasError(FileHandle file)
{
    return file != nullptr && file->failed ? 1 : 0;
}

int FileErrorCode(FileHandle file)
{
    return file != nullptr ? file->errorCode : 0;
}

int FileHasReadError(FileHandle file)
{
    return file != nullptr && file->readFailed ? 1 : 0;
}

int FileReadErrorCode(FileHandle file)
{
    return file != nullptr ? file->readErrorCode : 0;
}

int64_t FileReadErrorPosition(FileHandle file)
{
    return file != nullptr ? file->readErrorPosition : -1;
}

int FileFlush(FileHandle file)
{
    return file != nullptr && Flush(file) && !file->failed ? 1 : 0;
}

int FileDescriptor(FileHandle file)
{
    return file != nullptr ? file->fd : -1;
}

int FileClose(FileHandle file)
{
    if (file == nullptr) {
        return 0;
    }
    bool stored = Flush(file) && !file->failed;
    if (close(file->fd) != 0 && errno != EINTR) {
        stored = false;
    }
    ReleaseFile(file->identity, file->lockMode);
    delete[] file->buffer;
    delete file;
    return stored ? 1 : 0;
}

}  // namespace platform
