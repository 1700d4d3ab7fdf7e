// Read-only memory maps of a file's bytes, and a guard that turns a page the file lost into a read failure.
#pragma once

#include <cstdint>

#include "platform/File.h"

namespace platform {

// Bytes mapped at once. A range up to this size stays mapped for every pass over it, so the
// passes after the first touch pages that are already in place; a larger one is mapped window
// by window, which keeps the page tables small.
inline constexpr uint64_t kMapWindow = uint64_t{1} << 30;

// A read-only view of the bytes [begin, end) of an open file, mapped as they are asked for and
// advised for sequential reading. Its pages are the page cache's, not the process's own memory.
// A page that the file no longer holds (another program cut the file short) raises SIGBUS when
// it is touched, so every read of a view happens inside CallGuarded. A view belongs to the
// thread that maps it.
class CMappedFile {
public:
    CMappedFile() = default;
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Takes the range of file that later views may show; maps nothing yet. The handle must stay
    // open until Release.
    void Attach(FileHandle file, int64_t begin, int64_t end);
    // The bytes [offset, offset + count), inside the attached range; nullptr when they are not
    // in it, count is 0, or the map fails. Valid until the next View or Release.
    const uint8_t* View(int64_t offset, uint64_t count);
    // The file's size now, -1 when it cannot be told.
    int64_t CurrentSize() const;
    // Unmaps and forgets the file.
    void Release();

    // The view of this thread whose window holds address, with the file offset of it; nullptr
    // when none does.
    static const CMappedFile* FindHolder(const void* address, int64_t* offset);

private:
    void Populate(int64_t offset, int64_t last);
    void Unmap();

    int m_fd = -1;
    int64_t m_begin = 0;
    int64_t m_end = 0;
    uint8_t* m_base = nullptr;
    int64_t m_baseOffset = 0;  // the file offset of m_base, a multiple of the page size
    uint64_t m_length = 0;
    int64_t m_populatedEnd = 0;  // the file offset up to which the window's page tables are set up
    CMappedFile* m_nextMapped = nullptr;  // the thread's mapped views, for the guard
};

// Runs body(context) and returns 1 when it ran to its end. When body touches a page of one of
// this thread's views that the file no longer holds, body is left at once and the call returns
// 0 with *faulted the view and *faultOffset the file offset touched. body is left by a jump: it
// must hold nothing that needs a destructor where it reads a view. Other faults keep their usual
// effect.
int CallGuarded(void (*body)(void*), void* context, const CMappedFile** faulted, int64_t* faultOffset);

template <class Body>
int CallGuarded(Body& body, const CMappedFile** faulted, int64_t* faultOffset)
{
    return CallGuarded([](void* context) { (*static_cast<Body*>(context))(); }, &body, faulted, faultOffset);
}

}  // namespace platform
