// platform/File.h over one in-memory file: enough for CWaveFile's writers and transfers.
#include "tests/wave/MemoryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/File.h"

namespace platform {

// Implements the platform file calls over one static `Disk` and one static handle, so every open
// or create refers to the same bytes whatever path it is given. The position lives in the handle,
// while content, room, failure flag and write log live in the disk, where tests read and set them
// directly. A write that can store nothing sets `failed`, and from then on the error, flush, sync
// and close calls report it until `Reset`.
struct FileObject {
    int64_t position = 0;
};

}  // namespace platform

namespace memoryfile {

Disk& TheDisk()
{
    static Disk disk;
    return disk;
}

void Reset()
{
    // Replaces content, log, room and failure flag in one step. The handle's position is not part
    // of the disk; the next open or create rewinds it.
    TheDisk() = Disk{};
}

}  // namespace memoryfile

namespace platform {

namespace {

FileObject g_handle;

}  // namespace

FileHandle FileOpenExisting(const char*)
{
    g_handle.position = 0;
    return &g_handle;
}

FileHandle FileCreateAlways(const char*)
{
    memoryfile::TheDisk().bytes.clear();
    g_handle.position = 0;
    return &g_handle;
}

int FileRead(FileHandle file, void* buffer, uint32_t count, uint32_t* delivered)
{
    const std::vector<uint8_t>& bytes = memoryfile::TheDisk().bytes;
    const auto size = static_cast<int64_t>(bytes.size());
    // A seek may have left the position past the end; that counts as nothing available instead of
    // a negative amount.
    const int64_t available = file->position < size ? size - file->position : 0;
    *delivered = static_cast<uint32_t>(std::min<int64_t>(count, available));
    std::memcpy(buffer, bytes.data() + file->position, *delivered);
    file->position += *delivered;
    return 1;
}

// Stores what fits in the room left; a call that can store nothing fails. Unlike the
// platform's handles the failure is not sticky: bytes within the room can still be rewritten.
int FileWrite(FileHandle file, const void* buffer, uint32_t count, uint32_t* written)
{
    memoryfile::Disk& disk = memoryfile::TheDisk();
    disk.writeSizes.push_back(count);
    *written = 0;
    const auto position = static_cast<std::size_t>(file->position);
    // The position is compared first because the subtraction is unsigned and would wrap past the
    // room. With room 3000, position 2048 and count 2048 this gives 952; the next call starts at
    // 3000 and gets 0.
    const std::size_t fits = position >= disk.room ? 0 : std::min<std::size_t>(count, disk.room - position);
    if (count > 0 && fits == 0) {
        disk.failed = true;
        return 0;
    }
    // Grows only when the write passes the current end, filling a gap left by a seek with zeros.
    // Rewriting earlier bytes, such as a size field, keeps the length.
    if (disk.bytes.size() < position + fits) {
        disk.bytes.resize(position + fits);
    }
    std::memcpy(disk.bytes.data() + position, buffer, fits);
    file->position += static_cast<int64_t>(fits);
    *written = static_cast<uint32_t>(fits);
    return 1;
}

int64_t FileSeek(FileHandle file, int64_t distance, int origin)
{
    const int64_t base = origin == kSeekBegin     ? 0
                         : origin == kSeekCurrent ? file->position
                                                  : static_cast<int64_t>(memoryfile::TheDisk().bytes.size());
    // A target before the start is refused and the position stays where it was.
    if (base + distance < 0) {
        return -1;
    }
    file->position = base + distance;
    return file->position;
}

int64_t FileSize(FileHandle)
{
    return static_cast<int64_t>(memoryfile::TheDisk().bytes.size());
}

int FileHasError(FileHandle)
{
    return memoryfile::TheDisk().failed ? 1 : 0;
}

int FileErrorCode(FileHandle)
{
    return memoryfile::TheDisk().failed ? ENOSPC : 0;
}

// The memory never refuses a read.
int FileHasReadError(FileHandle)
{
    return 0;
}

int FileReadErrorCode(FileHandle)
{
    return 0;
}

int64_t FileReadErrorPosition(FileHandle)
{
    return -1;
}

int FileFlush(FileHandle)
{
    return memoryfile::TheDisk().failed ? 0 : 1;
}

int FileSyncData(FileHandle)
{
    return memoryfile::TheDisk().failed ? 0 : 1;
}

int FileClose(FileHandle)
{
    return memoryfile::TheDisk().failed ? 0 : 1;
}

}  // namespace platform
