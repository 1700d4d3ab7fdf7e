// Reads the ds64 chunk of RF64 and BW64 files and tells a chunk's real size from its 32-bit field.
#include "wave/LargeSizes.h"

#include <cstring>

#include "wave/ByteOrder.h"
#include "wave/ChunkKind.h"

namespace {

// A RIFF size field counts everything after the first 8 bytes in 32 bits.
constexpr int64_t kLargestRiffFile = int64_t{0xFFFFFFFF} + 8;

// A ds64 size past any file is cut to this, so positions computed from it cannot overflow and a
// walk always moves forward; it still reads as a size past the end of the file.
constexpr uint64_t kLargestChunkSize = uint64_t{1} << 62;

uint64_t Bounded(uint64_t size)
{
    return size < kLargestChunkSize ? size : kLargestChunkSize;
}

// A table longer than this is no table of a real recorder; it is cut rather than read whole.
constexpr uint32_t kMaxTableEntries = 1024;

// All count bytes from position on.
bool ReadAt(platform::FileHandle file, int64_t position, uint8_t* bytes, uint32_t count)
{
    return platform::FileReadAt(file, position, bytes, count) == count;
}

void ReadDs64(platform::FileHandle file, LargeSizes* sizes)
{
    uint8_t head[8 + kDs64FixedSize] = {};
    if (!ReadAt(file, kDs64Position, head, sizeof head) || !IsChunkId(reinterpret_cast<char*>(head), chunk_id::kDs64)) {
        return;
    }
    const uint32_t size = ReadLE32(head + 4);
    if (size < kDs64FixedSize) {
        return;
    }
    sizes->hasDs64 = true;
    sizes->riffSize = ReadLE64(head + 8);
    sizes->dataSize = ReadLE64(head + 16);
    sizes->sampleCount = ReadLE64(head + 24);
    uint32_t entries = ReadLE32(head + 32);
    const uint32_t room = (size - kDs64FixedSize) / kDs64EntrySize;
    entries = entries < room ? entries : room;
    entries = entries < kMaxTableEntries ? entries : kMaxTableEntries;
    int64_t position = kDs64Position + sizeof head;
    for (uint32_t index = 0; index < entries; ++index, position += kDs64EntrySize) {
        uint8_t entry[kDs64EntrySize];
        if (!ReadAt(file, position, entry, sizeof entry)) {
            break;
        }
        Ds64Entry record{};
        std::memcpy(record.id, entry, 4);
        record.size = ReadLE64(entry + 4);
        sizes->table.push_back(record);
    }
}

}  // namespace

LargeSizes ReadLargeSizes(platform::FileHandle file)
{
    LargeSizes sizes;
    if (file == nullptr) {
        return sizes;
    }
    const int64_t saved = platform::FileSeek(file, 0, platform::kSeekCurrent);
    sizes.fileSize = platform::FileSize(file);
    uint8_t id[4] = {};
    if (ReadAt(file, 0, id, 4)) {
        sizes.form = WaveFormOf(reinterpret_cast<char*>(id));
    }
    if (sizes.form == WaveForm::Rf64 || sizes.form == WaveForm::Bw64) {
        ReadDs64(file, &sizes);
    }
    platform::FileSeek(file, saved, platform::kSeekBegin);
    return sizes;
}

WaveForm WaveFormOf(const char id[4])
{
    if (IsChunkId(id, chunk_id::kRiff)) {
        return WaveForm::Riff;
    }
    if (IsChunkId(id, chunk_id::kRf64)) {
        return WaveForm::Rf64;
    }
    return IsChunkId(id, chunk_id::kBw64) ? WaveForm::Bw64 : WaveForm::Other;
}

bool IsWaveHeader(const uint8_t head[12])
{
    return WaveFormOf(reinterpret_cast<const char*>(head)) != WaveForm::Other &&
           IsChunkId(reinterpret_cast<const char*>(head + 8), chunk_id::kWave);
}

const char* LargeFormId(WaveForm form)
{
    switch (form) {
    case WaveForm::Rf64:
        return chunk_id::kRf64;
    case WaveForm::Bw64:
        return chunk_id::kBw64;
    default:
        return nullptr;
    }
}

bool LargeSizes::RunsToEnd(const char id[4], int64_t position, uint32_t field) const
{
    if (form != WaveForm::Riff || !IsChunkId(id, chunk_id::kData)) {
        return false;
    }
    const int64_t available = fileSize - (position + 8);
    if (available < 0) {
        return false;
    }
    if (field == kSizeInDs64) {
        return true;
    }
    // A writer that kept only the low 32 bits of the size: the field and the bytes to the end
    // (a pad byte after them allowed) agree in their low 32 bits.
    const uint64_t wrap = uint64_t{1} << 32;
    const auto held = static_cast<uint64_t>(available);
    return fileSize > kLargestRiffFile && held >= field + wrap && ((held - field) & (wrap - 1)) <= 1;
}

uint64_t LargeSizes::SizeOf(const char id[4], int64_t position, uint32_t field) const
{
    if (RunsToEnd(id, position, field)) {
        return static_cast<uint64_t>(fileSize - (position + 8));
    }
    if (field != kSizeInDs64 || !hasDs64) {
        return field;
    }
    if (IsChunkId(id, chunk_id::kData)) {
        return Bounded(dataSize);
    }
    for (const Ds64Entry& entry : table) {
        if (IsChunkId(entry.id, id)) {
            return Bounded(entry.size);
        }
    }
    return field;
}
