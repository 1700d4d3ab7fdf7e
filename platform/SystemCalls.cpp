// The replaceable read and write calls of the file handles.
#include "platform/SystemCalls.h"

#include <unistd.h>

#include <atomic>

namespace platform {

namespace {

const SystemCalls kLibraryCalls{::pread, ::pwrite};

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

}  // namespace platform
