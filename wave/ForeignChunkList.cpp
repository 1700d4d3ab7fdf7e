// The foreign chunk list: chunks of kinds we do not handle, found by one walk, each with its position.
#include <cstring>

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

int CWaveFile::ScanForeignChunks()
{
    ClearForeignChunks();
    // Positions of the last "data", "cue " and LIST/adtl met; 0 when there is none.
    int64_t dataPosition = 0;
    int64_t cuePosition = 0;
    int64_t adtlListPosition = 0;
    ChunkWalk walk(m_hFile, &m_sizes);
    ChunkHeader header;
    while (walk.Next(&header)) {
        if (header.kind == HeaderKind::Container) {
            if (IsChunkId(header.id, chunk_id::kList)) {
                adtlListPosition = header.position;
            }
            continue;
        }
        if (header.kind == HeaderKind::Cut) {
            break;
        }
        if (IsChunkId(header.id, chunk_id::kData)) {
            dataPosition = header.position;
        } else if (IsChunkId(header.id, chunk_id::kCue)) {
            cuePosition = header.position;
        } else if (IsForeign(header)) {
            AppendForeignChunk(header.id, header.size, header.position);
        }
    }
    // Where cue points and labels all lie ahead of the samples, what follows the samples
    // is taken to belong to them and is not carried over; otherwise every chunk stays.
    if (cuePosition < dataPosition && adtlListPosition < dataPosition) {
        int index = 0;
        while (index < m_nForeignCount) {
            if (ForeignChunkAt(index)->position > dataPosition) {
                RemoveForeignChunk(index);
            } else {
                ++index;
            }
        }
    }
    return m_nForeignCount;
}

void CWaveFile::AppendForeignChunk(const char id[4], uint32_t size, int64_t position)
{
    auto* record = new ForeignChunk{{id[0], id[1], id[2], id[3]}, size, position, nullptr};
    if (m_pForeignTail == nullptr) {
        m_pForeignHead = record;
    } else {
        m_pForeignTail->next = record;
    }
    m_pForeignTail = record;
    ++m_nForeignCount;
}

ForeignChunk* CWaveFile::ForeignChunkAt(int index) const
{
    if (index < 0 || index >= m_nForeignCount) {
        return nullptr;
    }
    ForeignChunk* record = m_pForeignHead;
    for (int step = 0; step < index; ++step) {
        record = record->next;
    }
    return record;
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
    if (index < 0 || index >= m_nForeignCount) {
        return;
    }
    ForeignChunk* previous = index == 0 ? nullptr : ForeignChunkAt(index - 1);
    ForeignChunk* record = previous == nullptr ? m_pForeignHead : previous->next;
    if (previous == nullptr) {
        m_pForeignHead = record->next;
    } else {
        previous->next = record->next;
    }
    if (m_pForeignTail == record) {
        m_pForeignTail = previous;
    }
    delete record;
    --m_nForeignCount;
}

void CWaveFile::ClearForeignChunks()
{
    while (m_pForeignHead != nullptr) {
        ForeignChunk* next = m_pForeignHead->next;
        delete m_pForeignHead;
        m_pForeignHead = next;
    }
    m_pForeignTail = nullptr;
    m_nForeignCount = 0;
}
