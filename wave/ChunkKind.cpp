// Mapping between the chunk-kind flags, their table index and their four-character IDs.
#include "wave/ChunkKind.h"

namespace {

// In ascending flag order: entry i belongs to the flag 1 << i.
constexpr const char* kKindIds[kChunkKindCount] = {
    chunk_id::kRiff, chunk_id::kFmt,  chunk_id::kPad,  chunk_id::kElmo, chunk_id::kData, chunk_id::kBext,
    chunk_id::kCue,  chunk_id::kPlst, chunk_id::kList, chunk_id::kAdtl, chunk_id::kLabl, chunk_id::kIxml,
};

}  // namespace

int ChunkKindIndex(int kind)
{
    for (int index = 0; index < kChunkKindCount; ++index) {
        if (kind == (1 << index)) {
            return index;
        }
    }
    return -1;
}

const char* ChunkKindId(int kind)
{
    const int index = ChunkKindIndex(kind);
    return index < 0 ? nullptr : kKindIds[index];
}
