// The positioned read and write calls of the file handles, replaceable by tests
// that count calls or inject failures (EINTR, short writes, a full disk).
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform {

struct SystemCalls {
    ssize_t (*pread)(int fd, void* buffer, std::size_t count, off_t offset);
    ssize_t (*pwrite)(int fd, const void* buffer, std::size_t count, off_t offset);
};

// The calls in use; the C library's unless a test replaced them.
const SystemCalls& CurrentSystemCalls();

// Replaces the calls for every handle (tests, one thread); nullptr restores
// the C library's. The table must outlive its use.
void SetSystemCalls(const SystemCalls* calls);

}  // namespace platform
