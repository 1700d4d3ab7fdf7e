// Lists the top-level chunks of a wave file, RF64's 64-bit sizes included.
#include "wave/ChunkList.h"

#include <cstring>

#include "wave/ByteOrder.h"

namespace {

constexpr int64_t kHeaderBytes = 12;

uint32_t ReadAt(CWaveFile& file, int64_t position, uint8_t* bytes, uint32_t count)
{
    if (file.Seek(position, platform::kSeekBegin) != position) {
        return 0;
    }
    return file.Read(bytes, count);
}

}  // namespace

int ListChunks(CWaveFile& file, ChunkListing* listing)
{
    *listing = ChunkListing();
    uint8_t head[kHeaderBytes] = {};
    if (ReadAt(file, 0, head, kHeaderBytes) != kHeaderBytes || !IsWaveHeader(head)) {
        listing->end = ChunkListEnd::NotWave;
        return 0;
    }
    std::memcpy(listing->riffId, head, 4);
    listing->riffSize = ReadLE32(head + 4);
    const bool rf64 = !IsChunkId(listing->riffId, chunk_id::kRiff);
    const int64_t fileSize = file.GetSize64();
    // The data size that the ds64 chunk gives, as the file read it when it was opened.
    const uint64_t ds64DataSize = rf64 && file.HasDs64() ? file.GetLargeSizes().dataSize : 0;
    int64_t position = kHeaderBytes;
    while (position < fileSize) {
        uint8_t header[8] = {};
        const uint32_t got = ReadAt(file, position, header, sizeof header);
        if (got < sizeof header) {
            // Zero bytes after the last chunk are filler some writers leave, not a chunk.
            bool zeros = true;
            for (uint32_t i = 0; i < got; ++i) {
                zeros = zeros && header[i] == 0;
            }
            listing->end = zeros ? ChunkListEnd::Whole : ChunkListEnd::CutHeader;
            listing->endPosition = position;
            return zeros ? 1 : 0;
        }
        ChunkListEntry entry;
        std::memcpy(entry.id, header, 4);
        entry.position = position;
        entry.size = ReadLE32(header + 4);
        if (rf64 && entry.size == kSizeInDs64 && IsChunkId(entry.id, chunk_id::kData) && ds64DataSize != 0) {
            entry.size = ds64DataSize;
        }
        const int64_t bodyStart = position + 8;
        const uint64_t room = static_cast<uint64_t>(fileSize - bodyStart);
        entry.held = entry.size < room ? entry.size : room;
        if (IsChunkId(entry.id, chunk_id::kList) && entry.held >= 4) {
            uint8_t form[4] = {};
            if (ReadAt(file, bodyStart, form, 4) == 4) {
                std::memcpy(entry.form, form, 4);
            }
        }
        listing->chunks.push_back(entry);
        if (entry.held < entry.size) {
            listing->end = ChunkListEnd::CutChunk;
            listing->endPosition = fileSize;
            return 0;
        }
        position = entry.size > 0xFFFFFFFFu ? bodyStart + static_cast<int64_t>(entry.size + (entry.size & 1u))
                                            : file.ChunkEnd(position, static_cast<uint32_t>(entry.size));
    }
    listing->endPosition = position;
    return 1;
}

const ChunkListEntry* FindListedChunk(const ChunkListing& listing, const char id[4])
{
    for (const ChunkListEntry& entry : listing.chunks) {
        if (IsChunkId(entry.id, id)) {
            return &entry;
        }
    }
    return nullptr;
}
