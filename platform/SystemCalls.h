// The positioned read and write calls of the file handles, their lock call and the map call of
// the file views, replaceable by tests that count calls or inject failures (EINTR, short writes,
// a full disk, a stretch of the disk that cannot be read, a file system without locks, a case-folding file system).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace platform {

struct SystemCalls {
    ssize_t (*pread)(int fd, void* buffer, std::size_t count, off_t offset);
    ssize_t (*pwrite)(int fd, const void* buffer, std::size_t count, off_t offset);
    // nullptr: the C library's.
    void* (*mmap)(void* address, std::size_t length, int protection, int flags, int fd, off_t offset) = nullptr;
    int (*flock)(int fd, int operation) = nullptr;
    // The look at an exact name that decides whether an output exists; a test stands in a
    // case-folding file system's answer here. nullptr: the C library's.
    int (*fstatat)(int folder, const char* name, struct stat* info, int flags) = nullptr;
};

// The calls in use; the C library's unless a test replaced them.
const SystemCalls& CurrentSystemCalls();

// A read-only shared map of length bytes of fd from offset, through the calls in use;
// MAP_FAILED on failure.
void* MapFile(std::size_t length, int fd, off_t offset);

// Replaces the calls for every handle (tests, one thread); nullptr restores
// the C library's. The table must outlive its use.
void SetSystemCalls(const SystemCalls* calls);

}  // namespace platform
