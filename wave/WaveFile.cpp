// CWaveFile: open, create and close, positioning, the chunk position table, format and chunk mask.
#include "wave/WaveFile.h"

#include <cerrno>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/Find.h"
#include "platform/Path.h"
#include "wave/ByteOrder.h"
#include "wave/ChunkWalk.h"

namespace {

// Paths are refused, never cut, when they do not fit the 260-byte buffers of the jobs.
bool PassesPathTest(const char* path)
{
    // The null test comes first because both later tests read through the pointer. The length is
    // in bytes, without the terminating zero.
    return path != nullptr && std::strlen(path) <= platform::kMaxPath && HasWaveExtension(path);
}

}  // namespace

bool HasWaveExtension(const char* path)
{
    const char* dot = platform::LastChar(path, '.');
    return dot != nullptr && (std::strcmp(dot + 1, "wav") == 0 || std::strcmp(dot + 1, "WAV") == 0);
}

CWaveFile::CWaveFile()
    : m_hFile(nullptr),
      m_nReadOnly(0),
      m_nSyncOnClose(0),
      m_chunkPos{},
      m_nLargeHeader(0),
      m_nWriteError(0),
      m_nErrorCode(0)
{
    // The initializer leaves zeros, and 0 would pass for a recorded position, so the entries are
    // set to -1 here.
    ResetChunkTable();
}

// A file still open is finished and closed here, but its outcome is lost with the object. To learn
// of write errors, call Close first and then HasWriteError.
CWaveFile::~CWaveFile()
{
    Close();
    ClearForeignChunks();
}

// An object holds one file at a time, so a second open fails until Close has been called.
int CWaveFile::OpenRead(const char* path)
{
    if (m_hFile != nullptr || !PassesPathTest(path)) {
        return 0;
    }
    return TakeFile(platform::FileOpenExisting(path), 1);
}

int CWaveFile::CreateNew(const char* path)
{
    if (m_hFile != nullptr || !PassesPathTest(path) || platform::PathExists(path)) {
        return 0;
    }
    return TakeFile(platform::FileCreateAlways(path), 0);
}

// Takes over a handle that is already open for writing. When this returns 0, the handle has been
// neither stored nor closed and stays with the caller.
int CWaveFile::CreateOnHandle(platform::FileHandle file, int syncOnClose)
{
    if (m_hFile != nullptr || !TakeFile(file, 0)) {
        return 0;
    }
    // Set after TakeFile, which clears the flag.
    m_nSyncOnClose = syncOnClose != 0 ? 1 : 0;
    return 1;
}

// The common end of all three ways to open a file. It resets the error, sync and large-header
// state, so an object can be used again after Close. A null handle changes nothing.
int CWaveFile::TakeFile(platform::FileHandle file, int32_t readOnly)
{
    if (file == nullptr) {
        return 0;
    }
    m_hFile = file;
    m_nReadOnly = readOnly;
    m_nSyncOnClose = 0;
    m_nWriteError = 0;
    m_nErrorCode = 0;
    m_nLargeHeader = 0;
    // A new file has no sizes to read yet. The default LargeSizes has form Other and no ds64, so
    // SizeOf returns each 32-bit field as it stands.
    m_sizes = readOnly != 0 ? ReadLargeSizes(file) : LargeSizes{};
    ResetChunkTable();
    return 1;
}

// Returns 0 only when no file is open. A failed write or close still returns 1 and is reported
// through HasWriteError and ErrorCode.
int CWaveFile::Close()
{
    if (m_hFile == nullptr) {
        return 0;
    }
    if (m_nReadOnly == 0) {
        // The RIFF size is fixed here whatever the writer put there: file size - 8, low 32 bits;
        // a file past 4 GiB keeps 0xFFFFFFFF there and gets the whole size in its ds64 chunk.
        const int64_t end = Seek(0, platform::kSeekEnd);
        // The size as one 64-bit little-endian number in two halves. For a file of 5,000,000,008
        // bytes the low half is 705,032,704 and the high half is 1.
        uint8_t riffSize[8];
        WriteLE32(riffSize, static_cast<uint32_t>(end - 8));
        WriteLE32(riffSize + 4, static_cast<uint32_t>(static_cast<uint64_t>(end - 8) >> 32));
        if (m_nLargeHeader != 0) {
            // Byte 20, behind the ID and size of the ds64 chunk at byte 12.
            Seek(kDs64Position + 8, platform::kSeekBegin);
            Write(riffSize, 8);
        } else {
            Seek(4, platform::kSeekBegin);
            Write(riffSize, 4);
        }
        // Flushed before the error is taken, so a full disk met by the last bytes keeps its reason.
        platform::FileFlush(m_hFile);
        // The sync has to follow the flush, because it cannot cover bytes still held in the
        // program's own buffer.
        if (m_nSyncOnClose != 0) {
            platform::FileSyncData(m_hFile);
        }
    }
    // The error state belongs to the handle, so it is copied before the handle goes away.
    m_nWriteError = platform::FileHasError(m_hFile);
    m_nErrorCode = platform::FileErrorCode(m_hFile);
    // Closing can itself fail to store the last bytes. That counts as a write error for a written
    // file, and errno is taken only if no earlier code is known, so the first reason is kept.
    if (!platform::FileClose(m_hFile) && m_nReadOnly == 0) {
        m_nWriteError = 1;
        if (m_nErrorCode == 0) {
            m_nErrorCode = errno;
        }
    }
    m_hFile = nullptr;
    return 1;
}

int CWaveFile::IsOpen() const
{
    return m_hFile != nullptr;
}

int64_t CWaveFile::GetSize64()
{
    if (m_hFile == nullptr) {
        return 0;
    }
    const int64_t size = platform::FileSize(m_hFile);
    // A failed query reads as 0, the same as an empty or closed file.
    return size < 0 ? 0 : size;
}

// The position is put back afterwards, so this can be called between two transfers.
int64_t CWaveFile::ChunkEnd(int64_t idPosition, uint64_t size)
{
    const int64_t saved = Tell();
    const int64_t end = ChunkEndIn(m_hFile, idPosition, size);
    Seek(saved, platform::kSeekBegin);
    return end;
}

// Gives -1 when no file is open.
int64_t CWaveFile::Tell()
{
    return Seek(0, platform::kSeekCurrent);
}

int64_t CWaveFile::Seek(int64_t distance, int origin)
{
    if (m_hFile == nullptr) {
        return -1;
    }
    return platform::FileSeek(m_hFile, distance, origin);
}

// Asks the open handle, and after Close the copy made there, so the answer outlives the file.
int CWaveFile::HasWriteError() const
{
    return m_hFile != nullptr ? platform::FileHasError(m_hFile) : m_nWriteError;
}

int CWaveFile::ErrorCode() const
{
    return m_hFile != nullptr ? platform::FileErrorCode(m_hFile) : m_nErrorCode;
}

// Close keeps no copy of read errors, unlike write errors, so ask for these while the file is
// open.
int CWaveFile::HasReadError() const
{
    return platform::FileHasReadError(m_hFile);
}

int CWaveFile::ReadErrorCode() const
{
    return platform::FileReadErrorCode(m_hFile);
}

int64_t CWaveFile::ReadErrorPosition() const
{
    return platform::FileReadErrorPosition(m_hFile);
}

// Restores the position, so the form tests below do not disturb a read in progress. A short file
// delivers fewer bytes than asked, which is why the callers compare the count.
uint32_t CWaveFile::ReadAtStart(uint8_t* bytes, uint32_t count)
{
    if (m_hFile == nullptr) {
        return 0;
    }
    const int64_t saved = Tell();
    uint32_t delivered = 0;
    if (Seek(0, platform::kSeekBegin) == 0) {
        delivered = Read(bytes, count);
    }
    Seek(saved, platform::kSeekBegin);
    return delivered;
}

int CWaveFile::IsRiffWave()
{
    uint8_t head[12] = {};
    return ReadAtStart(head, 12) == 12 && std::memcmp(head, chunk_id::kRiff, 4) == 0 &&
           std::memcmp(head + 8, chunk_id::kWave, 4) == 0;
}

// Looks at the first four bytes alone; the form type "WAVE" is not tested.
int CWaveFile::IsRf64()
{
    uint8_t head[4] = {};
    return ReadAtStart(head, 4) == 4 && std::memcmp(head, chunk_id::kRf64, 4) == 0;
}

// The form found when the file was opened for reading; a file opened for writing gives Other.
WaveForm CWaveFile::GetForm() const
{
    return m_sizes.form;
}

int CWaveFile::HasDs64() const
{
    return m_sizes.hasDs64 ? 1 : 0;
}

const LargeSizes& CWaveFile::GetLargeSizes() const
{
    return m_sizes;
}

// Tells how the end of the samples is known, and leaves the file at the first sample byte. Without
// a data chunk the answer is AtSize and the file is left where the failed SeekChunk put it.
SamplesEnd CWaveFile::GetSamplesEnd()
{
    if (!SeekChunk(CK_DATA, 4)) {
        return SamplesEnd::AtSize;
    }
    uint8_t size[4] = {};
    Read(size, 4);
    const int64_t position = m_chunkPos[ChunkKindIndex(CK_DATA)];
    const uint32_t field = ReadLE32(size);
    SamplesEnd end = SamplesEnd::AtSize;
    // Tested before the zero case because SizeOf would answer such a field with the bytes up to
    // the end of the file.
    if (m_sizes.RunsToEnd(chunk_id::kData, position, field)) {
        end = SamplesEnd::SizeUnknown;
    } else if (m_sizes.SizeOf(chunk_id::kData, position, field) == 0 &&
               EmptyDataRunsToEnd(m_hFile, m_sizes, chunk_id::kData, position)) {
        end = SamplesEnd::SizeZero;
    }
    Seek(position + 8, platform::kSeekBegin);
    return end;
}

// Searches afresh on each call and neither reads nor fills the position table. The offset counts
// from the chunk's ID: 4 is the size field and 8 the body. A failed search leaves the file at its
// end.
int CWaveFile::FindChunkIn(platform::FileHandle file, const char id[4], int32_t offset)
{
    if (file == nullptr) {
        return 0;
    }
    int64_t position = 0;
    // m_sizes describes this object's own file, so any other handle is searched without it.
    if (!LocateChunk(file, id, &position, file == m_hFile ? &m_sizes : nullptr)) {
        platform::FileSeek(file, 0, platform::kSeekEnd);
        return 0;
    }
    platform::FileSeek(file, position + offset, platform::kSeekBegin);
    return 1;
}

int CWaveFile::FindChunk(const char id[4], int32_t offset)
{
    return FindChunkIn(m_hFile, id, offset);
}

int CWaveFile::SeekChunk(int kind, int32_t offset)
{
    const int index = ChunkKindIndex(kind);
    if (m_hFile == nullptr || index < 0) {
        return 0;
    }
    // A recorded position is trusted as it stands, so repeated look-ups cost one seek.
    if (m_chunkPos[index] == -1) {
        int64_t position = 0;
        if (!LocateChunk(m_hFile, ChunkKindId(kind), &position, &m_sizes)) {
            Seek(0, platform::kSeekEnd);
            return 0;
        }
        // Only a hit is recorded. A missing chunk stays at -1 and is searched for again, so one
        // written later can still be found. Code that moves chunks must call ResetChunkTable.
        m_chunkPos[index] = position;
    }
    return Seek(m_chunkPos[index] + offset, platform::kSeekBegin) >= 0;
}

void CWaveFile::ResetChunkTable()
{
    for (int64_t& position : m_chunkPos) {
        position = -1;
    }
}

// Gives the raw 32-bit field, even where it holds 0xFFFFFFFF, and leaves the file at the body. A
// result of 0 means either an empty chunk or none.
uint32_t CWaveFile::GetChunkSize(int kind)
{
    if (!SeekChunk(kind, 4)) {
        return 0;
    }
    uint8_t size[4] = {};
    Read(size, 4);
    return ReadLE32(size);
}

uint64_t CWaveFile::GetChunkSize64(int kind)
{
    // This call comes first because it also fills the table entry that the lines below use.
    const uint32_t field = GetChunkSize(kind);
    const int index = ChunkKindIndex(kind);
    if (index < 0 || m_chunkPos[index] < 0) {
        return field;
    }
    const uint64_t length = ChunkLengthIn(m_hFile, m_sizes, ChunkKindId(kind), m_chunkPos[index], field);
    // Leaves the file at the body, as GetChunkSize does, wherever measuring the length moved it.
    Seek(m_chunkPos[index] + 8, platform::kSeekBegin);
    return length;
}

// Changes the size field alone; no bytes of the body are moved or added. The chunk must already be
// in the file.
int CWaveFile::SetChunkSize(int kind, uint32_t size)
{
    if (!SeekChunk(kind, 4)) {
        return 0;
    }
    return WriteLE32Field(size);
}

int CWaveFile::ReadFormat(uint16_t* channels, uint16_t* bitsPerSample, uint32_t* sampleRate)
{
    if (!SeekChunk(CK_FMT, 8)) {
        return 0;
    }
    // Tag, channels, rate, byte rate, block align, bits, and the extension size of an 18-byte body.
    uint8_t body[18] = {};
    uint32_t delivered = 0;
    // A 16-byte body at the very end of the file delivers only 16 of the 18 bytes, and that is
    // enough. The outputs are written only after this test.
    if (!platform::FileRead(m_hFile, body, sizeof body, &delivered) || delivered < 16) {
        return 0;
    }
    *channels = ReadLE16(body + 2);
    *sampleRate = ReadLE32(body + 4);
    *bitsPerSample = ReadLE16(body + 14);
    return 1;
}

int CWaveFile::GetChunkMask()
{
    ResetChunkTable();
    if (m_hFile == nullptr) {
        return 0;
    }
    // The first header of each kind in walk order is what a search for that kind finds, so a
    // single walk records them all, however many chunks the file has.
    int mask = 0;
    ChunkWalk walk(m_hFile, &m_sizes);
    ChunkHeader header;
    // Stops early once the bit of every kind is set.
    while (walk.Next(&header) && mask != (1 << kChunkKindCount) - 1) {
        for (int index = 0; index < kChunkKindCount; ++index) {
            const int kind = 1 << index;
            // A kind already in the mask is skipped, so a later duplicate cannot replace the first
            // position.
            if ((mask & kind) == 0 && HeaderMatches(header, ChunkKindId(kind))) {
                mask |= kind;
                m_chunkPos[index] = header.position;
            }
        }
    }
    // Callers get a defined position: the ID of the iXML chunk if there is one, otherwise the end
    // of the file.
    if ((mask & CK_IXML) != 0) {
        Seek(m_chunkPos[ChunkKindIndex(CK_IXML)], platform::kSeekBegin);
    } else {
        Seek(0, platform::kSeekEnd);
    }
    return mask;
}

// The walk is handed this object's handle and a pointer to its sizes, so use it only while the
// object lives and keeps the same file open.
ChunkWalk CWaveFile::WalkChunks(const std::atomic<int32_t>* cancel)
{
    return ChunkWalk(m_hFile, &m_sizes, cancel);
}

int64_t CWaveFile::WalkStopPosition()
{
    // The leading :: picks the free function; without it the name would mean this method.
    return m_hFile != nullptr ? ::WalkStopPosition(m_hFile, &m_sizes) : -1;
}
