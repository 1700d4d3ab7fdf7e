// A stand-in for the file layer's system calls that fails reads and maps of one stretch of one file.
#include "tests/support/UnreadableStretch.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

namespace {

// Swaps the file layer's read and map calls for ones that refuse a byte range of one file. The
// constructor fills g_stretch before it installs kCalls, and the destructor passes null to
// SetSystemCalls. Read and Map are plain functions with no object to ask, so the range and the
// refused flag are global, and a second instance would overwrite the first one's.
struct Stretch {
    dev_t device = 0;
    ino_t inode = 0;
    int64_t begin = 0;
    int64_t end = 0;
    bool refused = false;
};

Stretch g_stretch;

bool IsTheFile(int fd)
{
    struct stat info;
    // Device and inode together identify the file, whatever path it was opened by.
    return fstat(fd, &info) == 0 && info.st_dev == g_stretch.device && info.st_ino == g_stretch.inode;
}

ssize_t Read(int fd, void* buffer, std::size_t count, off_t offset)
{
    // Both ranges leave out their end. With the stretch [100, 200), 50 bytes from 50 pass whole,
    // while 60 bytes from 50 are cut to 50 and do not count as refused.
    if (IsTheFile(fd) && offset + static_cast<int64_t>(count) > g_stretch.begin && offset < g_stretch.end) {
        if (offset >= g_stretch.begin) {
            g_stretch.refused = true;
            errno = EIO;
            return -1;
        }
        count = static_cast<std::size_t>(g_stretch.begin - offset);
    }
    return ::pread(fd, buffer, count, offset);
}

void* Map(void* address, std::size_t length, int protection, int flags, int fd, off_t offset)
{
    if (IsTheFile(fd) && offset + static_cast<int64_t>(length) > g_stretch.begin && offset < g_stretch.end) {
        // A map cannot be delivered in part, so one byte of overlap refuses it all.
        g_stretch.refused = true;
        errno = EIO;
        return MAP_FAILED;
    }
    return ::mmap(address, length, protection, flags, fd, offset);
}

const platform::SystemCalls kCalls{Read, ::pwrite, Map};

}  // namespace

UnreadableStretch::UnreadableStretch(const std::string& path, int64_t begin, int64_t end)
{
    struct stat info {};
    stat(path.c_str(), &info);
    g_stretch = Stretch{info.st_dev, info.st_ino, begin, end, false};
    platform::SetSystemCalls(&kCalls);
}

UnreadableStretch::~UnreadableStretch()
{
    platform::SetSystemCalls(nullptr);
}

bool UnreadableStretch::Refused() const
{
    return g_stretch.refused;
}

}  // namespace testsupport
