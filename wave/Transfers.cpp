// Raw transfers at the current position: Read, and Write / WriteZeros / WriteFill in blocks of at most 2048 bytes.
#include <cstdint>
#include <cstring>

#include "wave/WaveFile.h"

namespace {

// No platform write is handed more than this, so a copy of any length runs in a fixed buffer.
constexpr uint32_t kMaxWriteBlock = 2048;

// Writes count bytes block by block, from source onward or (advance false) the same
// block again and again. A partial write is followed by a write of the rest; the first
// write that fails or stores nothing ends the loop. Returns the bytes stored.
uint32_t WriteInBlocks(platform::FileHandle file, const uint8_t* source, uint32_t count, bool advance)
{
    uint32_t total = 0;
    while (total < count) {
        const uint32_t block = count - total < kMaxWriteBlock ? count - total : kMaxWriteBlock;
        uint32_t written = 0;
        const int succeeded = platform::FileWrite(file, advance ? source + total : source, block, &written);
        total += written;
        if (!succeeded || written == 0) {
            break;
        }
    }
    return total;
}

}  // namespace

uint32_t CWaveFile::Read(void* buffer, uint32_t count)
{
    uint32_t delivered = 0;
    if (m_hFile == nullptr || !platform::FileRead(m_hFile, buffer, count, &delivered)) {
        return 0;
    }
    return delivered;
}

// A file opened for reading is a source, and sources are never written to.
uint32_t CWaveFile::Write(const void* buffer, uint32_t count)
{
    if (m_hFile == nullptr || m_nReadOnly != 0) {
        return 0;
    }
    return WriteInBlocks(m_hFile, static_cast<const uint8_t*>(buffer), count, true);
}

uint32_t CWaveFile::WriteZeros(uint32_t count)
{
    return WriteFill(0, count);
}

uint32_t CWaveFile::WriteFill(uint8_t value, uint32_t count)
{
    if (m_hFile == nullptr || m_nReadOnly != 0) {
        return 0;
    }
    uint8_t block[kMaxWriteBlock];
    std::memset(block, value, sizeof block);
    return WriteInBlocks(m_hFile, block, count, false);
}
