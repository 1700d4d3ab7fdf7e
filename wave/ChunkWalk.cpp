// The chunk walk: header by header from the start of the file, into RIFF and LIST/adtl, over everything else.
#include "wave/ChunkWalk.h"

#include <cstring>

#include "wave/ByteOrder.h"
#include "wave/ChunkKind.h"

bool IsPrintableChunkId(const uint8_t id[4])
{
    const auto printable = [](uint8_t byte) { return byte >= 0x20 && byte <= 0x7E; };
    return printable(id[0]) && printable(id[1]) && printable(id[2]) && printable(id[3]);
}

int ChunkHeaderStandsAt(platform::FileHandle file, int64_t position, int64_t fileSize)
{
    uint8_t header[8] = {};
    if (platform::FileReadAt(file, position, header, 8) != 8 || !IsPrintableChunkId(header)) {
        return 0;
    }
    // A data chunk may claim more than the file holds (a take cut short) and is a header all the same.
    return IsChunkId(reinterpret_cast<const char*>(header), chunk_id::kData) ||
           position + 8 + int64_t{ReadLE32(header + 4)} <= fileSize;
}

int64_t ChunkEndIn(platform::FileHandle file, int64_t idPosition, uint64_t size)
{
    const int64_t end = idPosition + 8 + static_cast<int64_t>(size);
    if ((size & 1u) == 0) {
        return end;
    }
    // The pad byte can be anything, a space or a letter too, so the next header is looked for
    // behind it first; only where none stands there but one stands right at the end of the
    // chunk did the writer leave the pad out.
    const int64_t fileSize = platform::FileSize(file);
    if (!ChunkHeaderStandsAt(file, end + 1, fileSize) && ChunkHeaderStandsAt(file, end, fileSize)) {
        return end;
    }
    return end + 1;
}

uint64_t ChunkLengthIn(platform::FileHandle file, const LargeSizes& sizes, const char id[4], int64_t position,
                       uint32_t field)
{
    const uint64_t length = sizes.SizeOf(id, position, field);
    return length == 0 && EmptyDataRunsToEnd(file, sizes, id, position) ? ToEndOfFile(sizes, position) : length;
}

int EmptyDataRunsToEnd(platform::FileHandle file, const LargeSizes& sizes, const char id[4], int64_t position)
{
    // A recorder that lost power leaves the size it wrote at the start: 0, with the samples behind it.
    return IsChunkId(id, chunk_id::kData) && sizes.fileSize > position + 8 &&
           !ChunkHeaderStandsAt(file, position + 8, sizes.fileSize);
}

uint64_t ToEndOfFile(const LargeSizes& sizes, int64_t position)
{
    return sizes.fileSize > position + 8 ? static_cast<uint64_t>(sizes.fileSize - (position + 8)) : 0;
}

ChunkWalk::ChunkWalk(platform::FileHandle file, const LargeSizes* sizes, const std::atomic<int32_t>* cancel)
    : m_hFile(file),
      m_pSizes(sizes),
      m_nextPosition(0),
      m_listStart(0),
      m_listEnd(0),
      m_stopPosition(-1),
      m_cancel(cancel),
      m_bOver(file == nullptr)
{
}

int ChunkWalk::Next(ChunkHeader* header)
{
    if (m_bOver || (m_cancel != nullptr && m_cancel->load(std::memory_order_relaxed) != 0)) {
        m_bOver = 1;
        return 0;
    }
    const int64_t position = m_nextPosition;
    if (position == 0) {
        // Anything but a RIFF/WAVE file (or RF64/WAVE, BW64/WAVE) is given up after its first 12 bytes.
        uint8_t head[12] = {};
        if (platform::FileReadAt(m_hFile, 0, head, 12) != 12 || !IsWaveHeader(head)) {
            m_bOver = 1;
            return 0;
        }
    }
    uint8_t id[4] = {};
    const uint32_t idBytes = platform::FileReadAt(m_hFile, position, id, 4);
    if (idBytes == 0) {
        m_bOver = 1;
        return 0;
    }
    // Zeros or noise where an ID should stand: no chunk follows that the walk could trust.
    if (idBytes < 4 || !IsPrintableChunkId(id)) {
        m_stopPosition = position;
        m_bOver = 1;
        return 0;
    }
    std::memcpy(header->id, id, 4);
    header->position = position;
    header->size = 0;
    header->length = 0;
    header->kind = HeaderKind::Container;

    // The header that passed the test above: RF64 and BW64 open like RIFF, and their ds64 chunk
    // is then met as a chunk of its own.
    if (position == 0 || IsChunkId(header->id, chunk_id::kRiff)) {
        m_nextPosition = position + 12;  // over the size and the form type "WAVE"
        return 1;
    }
    if (IsChunkId(header->id, chunk_id::kAdtl)) {
        m_nextPosition = position + 4;  // the first sub-chunk follows the form type
        return 1;
    }
    // The size field, and for a LIST its form type, which decides whether the walk goes in.
    uint8_t field[8] = {};
    const bool isList = IsChunkId(header->id, chunk_id::kList);
    const uint32_t delivered = platform::FileReadAt(m_hFile, position + 4, field, isList ? 8 : 4);
    if (delivered == 0) {
        header->kind = HeaderKind::Cut;
        m_bOver = 1;
        return 1;
    }
    header->size = ReadLE32(field);
    if (isList && delivered == 8 && header->size >= 4 &&
        IsChunkId(reinterpret_cast<char*>(field + 4), chunk_id::kAdtl)) {
        m_listStart = position;
        m_listEnd = ChunkEndIn(m_hFile, position, header->size);
        header->length = header->size;
        m_nextPosition = position + 8;
        return 1;
    }
    header->kind = HeaderKind::Chunk;
    header->length = m_pSizes != nullptr ? ChunkLengthIn(m_hFile, *m_pSizes, header->id, position, header->size)
                                         : header->size;
    m_nextPosition = ChunkEndIn(m_hFile, position, header->length);
    // A sub-chunk whose size runs past its list ends with the list, so one broken label does
    // not hide the chunks behind the list.
    if (position < m_listEnd && m_nextPosition > m_listEnd) {
        m_nextPosition = m_listEnd;
    }
    return 1;
}

int HeaderMatches(const ChunkHeader& header, const char id[4])
{
    if (!IsChunkId(header.id, id)) {
        return 0;
    }
    return !IsChunkId(id, chunk_id::kList) || header.kind == HeaderKind::Container;
}

int64_t WalkStopPosition(platform::FileHandle file, const LargeSizes* sizes)
{
    ChunkWalk walk(file, sizes);
    ChunkHeader header;
    while (walk.Next(&header)) {
    }
    return walk.StopPosition();
}

int LocateChunk(platform::FileHandle file, const char id[4], int64_t* position, const LargeSizes* sizes)
{
    ChunkWalk walk(file, sizes);
    ChunkHeader header;
    while (walk.Next(&header)) {
        if (HeaderMatches(header, id)) {
            *position = header.position;
            return 1;
        }
    }
    return 0;
}
