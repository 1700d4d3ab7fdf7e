// The replaceable read and write calls of the file handles.
#include "platform/SystemCalls.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

namespace platform {

namespace {

// Keeps one process-wide pointer to the table of calls in use, starting at the C library's.
// SetSystemCalls swaps the pointer without copying the table, and MapFile looks it up on each
// call.
const SystemCalls kLibraryCalls{::pread, ::pwrite, ::mmap};

std::atomic<const SystemCalls*> g_calls{&kLibraryCalls};

}  // namespace

const SystemCalls& CurrentSystemCalls()
{
    return *g_calls.load(std::memory_order_relaxed);
}

void SetSystemCalls(const SystemCalls* calls)
{
    g_calls.store(calls != nullptr ? calls : &kLibraryCalls);
}

void* MapFile(std::size_t length, int fd, off_t offset)
{
    const SystemCalls& calls = CurrentSystemCalls();
    // A table that fills just pread and pwrite leaves mmap null.
    auto* map = calls.mmap != nullptr ? calls.mmap : ::mmap;
    return map(nullptr, length, PROT_READ, MAP_SHARED, fd, offset);
}

}  // namespace platform
