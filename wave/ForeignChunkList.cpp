// The foreign chunk list: chunks of kinds we do not handle, found by one walk, each with its position.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "wave/ChunkWalk.h"
#include "wave/WaveFile.h"

namespace {

// The twelve kinds' IDs plus the upper-case "PAD " that some recorders write as filler, and
// the ds64 chunk of RF64/BW64 files, whose sizes describe only the file that holds it.
constexpr const char* kKnownIds[] = {
    chunk_id::kRiff, chunk_id::kFmt,  chunk_id::kPad,  chunk_id::kPadUpper, chunk_id::kElmo,
    chunk_id::kData, chunk_id::kBext, chunk_id::kCue,  chunk_id::kPlst,     chunk_id::kList,
    chunk_id::kAdtl, chunk_id::kLabl, chunk_id::kIxml, chunk_id::kDs64,
};

// A LIST that the walk stepped over (not of form type "adtl") is carried like any unknown chunk.
bool IsForeign(const ChunkHeader& header)
{
    if (header.id[0] == 0 || header.size == 0) {
        return false;
    }
    if (IsChunkId(header.id, chunk_id::kList)) {
        return true;
    }
    for (const char* id : kKnownIds) {
        if (IsChunkId(header.id, id)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int CWaveFile::ScanForeignChunks(const std::atomic<int32_t>* cancel, std::vector<ForeignChunk>* filtered)
{
    ClearForeignChunks();
    // Positions of the last "data", "cue " and "LIST" (of any form type) met; 0 when there is none.
    int64_t dataPosition = 0;
    int64_t cuePosition = 0;
    int64_t listPosition = 0;
    ChunkWalk walk(m_hFile, &m_sizes, cancel);
    ChunkHeader header;
    while (walk.Next(&header)) {
        if (header.kind == HeaderKind::Cut) {
            break;
        }
        if (IsChunkId(header.id, chunk_id::kList)) {
            listPosition = header.position;
        }
        if (header.kind == HeaderKind::Container) {
            continue;
        }
        if (IsChunkId(header.id, chunk_id::kData)) {
            dataPosition = header.position;
        } else if (IsChunkId(header.id, chunk_id::kCue)) {
            cuePosition = header.position;
        } else if (IsForeign(header)) {
            m_foreignChunks.push_back(
                {{header.id[0], header.id[1], header.id[2], header.id[3]}, header.size, header.position});
        }
    }
    // Where cue points and lists all lie ahead of the samples, what follows the samples is
    // taken to belong to them and is not carried over; otherwise every chunk stays.
    if (cuePosition < dataPosition && listPosition < dataPosition) {
        auto behind = [&](const ForeignChunk& chunk) { return chunk.position > dataPosition; };
        if (filtered != nullptr) {
            std::copy_if(m_foreignChunks.begin(), m_foreignChunks.end(), std::back_inserter(*filtered), behind);
        }
        std::erase_if(m_foreignChunks, behind);
    }
    return static_cast<int>(m_foreignChunks.size());
}

const ForeignChunk* CWaveFile::ForeignChunkAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_foreignChunks.size()) {
        return nullptr;
    }
    return &m_foreignChunks[static_cast<std::size_t>(index)];
}

int CWaveFile::GetForeignChunk(int index, char id[4], uint32_t* size)
{
    const ForeignChunk* record = ForeignChunkAt(index);
    if (record == nullptr) {
        return 0;
    }
    std::memcpy(id, record->id, 4);
    *size = record->size;
    return 1;
}

int CWaveFile::GetForeignChunkPosition(int index, int64_t* position)
{
    const ForeignChunk* record = ForeignChunkAt(index);
    if (record == nullptr) {
        return 0;
    }
    *position = record->position;
    return 1;
}

void CWaveFile::RemoveForeignChunk(int index)
{
    if (ForeignChunkAt(index) != nullptr) {
        m_foreignChunks.erase(m_foreignChunks.begin() + index);
    }
}

void CWaveFile::ClearForeignChunks()
{
    m_foreignChunks.clear();
}
