// The walk over a RIFF/WAVE file's chunk headers, shared by the chunk search and the foreign chunk scan.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/File.h"
#include "wave/LargeSizes.h"

enum class HeaderKind {
    Container,  // RIFF, a LIST of form type "adtl", or that form type: the walk goes inside
    Chunk,  // any other chunk, stepped over whole (a LIST of another form type too)
    Cut,  // the file ends inside the size field; the walk ends after this header
};

struct ChunkHeader {
    char id[4];  // as read; zero where the file ended inside it
    uint32_t size;  // the size field of a Chunk or of a LIST/adtl; 0 for the others
    uint64_t length;  // the body size that the walk steps over: size, or the 64-bit size it stands for
    int64_t position;  // position of the ID
    HeaderKind kind;
};

// Walks from position 0. A file that does not begin with "RIFF" (or "RF64", "BW64"), size, "WAVE" yields nothing
// after those 12 bytes; the walk ends where a read delivers nothing and at the first ID that
// is not four printable characters (zeros, noise), so it ends on any content, however large
// the file: sizes of 0xFFFFFFFF, chunks running past the end of the file or past the RIFF size.
class ChunkWalk {
public:
    // sizes, where given, resolve the sizes of RF64/BW64 files and of plain RIFF samples past
    // 4 GiB; cancel, when given, ends the walk as soon as it is nonzero.
    explicit ChunkWalk(platform::FileHandle file, const LargeSizes* sizes = nullptr,
                       const std::atomic<int32_t>* cancel = nullptr);

    // The next header in walk order; 0 when the walk is over.
    int Next(ChunkHeader* header);

    // 1 when the header that Next gave last lies inside a LIST/adtl (a sub-chunk, or the form
    // type itself), not at the top level of the RIFF chunk.
    int InList(const ChunkHeader& header) const { return header.position > m_listStart && header.position < m_listEnd; }

    // Where the walk met bytes that are no chunk ID; -1 while it has not (or when it ended
    // at the end of the file, or was cancelled).
    int64_t StopPosition() const { return m_stopPosition; }

private:
    platform::FileHandle m_hFile;
    const LargeSizes* m_pSizes;
    int64_t m_nextPosition;
    int64_t m_listStart;  // position of the LIST/adtl the walk went into last; 0 before one
    int64_t m_listEnd;  // end of that LIST/adtl; 0 before one
    int64_t m_stopPosition;
    const std::atomic<int32_t>* m_cancel;
    int m_bOver;
};

// Four printable ASCII characters (0x20 to 0x7E): the only IDs the walk takes for chunks.
bool IsPrintableChunkId(const uint8_t id[4]);

// 1 when header is the chunk that a search for id means. "LIST" means only a list of
// form type "adtl": lists of other kinds (INFO) are chunks of no kind of ours.
int HeaderMatches(const ChunkHeader& header, const char id[4]);

// 1 when a chunk header stands at position: four printable ID bytes and a size that fits in
// a file of fileSize bytes, or the data chunk's ID, whatever its size says.
int ChunkHeaderStandsAt(platform::FileHandle file, int64_t position, int64_t fileSize);

// Where the chunk after the one whose ID lies at idPosition begins: ID, size field and body,
// and the pad byte after an odd size, unless the writer left it out: no chunk header stands
// behind the pad byte, but one stands where the pad should be. Moves the file position.
int64_t ChunkEndIn(platform::FileHandle file, int64_t idPosition, uint64_t size);

// The body size that the walk steps over for the chunk whose ID id lies at position and whose
// size field holds field: LargeSizes::SizeOf, and for a data chunk whose size says 0 but is
// followed by bytes that are no chunk header (EmptyDataRunsToEnd), the bytes to the end.
uint64_t ChunkLengthIn(platform::FileHandle file, const LargeSizes& sizes, const char id[4], int64_t position,
                       uint32_t field);

// 1 when the chunk at position is a data chunk that, if its size is 0, is taken to run to the
// end of the file: bytes follow its header, and they are no chunk header.
int EmptyDataRunsToEnd(platform::FileHandle file, const LargeSizes& sizes, const char id[4], int64_t position);

// The bytes from the body of the chunk at position to the end of the file; 0 when there are none.
uint64_t ToEndOfFile(const LargeSizes& sizes, int64_t position);

// Position of the first chunk with this ID in walk order; 0 when the walk finds none.
int LocateChunk(platform::FileHandle file, const char id[4], int64_t* position, const LargeSizes* sizes = nullptr);

// Where a whole walk of file meets bytes that are no chunk ID; -1 when it meets none.
int64_t WalkStopPosition(platform::FileHandle file, const LargeSizes* sizes = nullptr);
