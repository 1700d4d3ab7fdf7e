// CWaveFile: one RIFF/WAVE file opened for reading or created for writing.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/File.h"
#include "wave/ChunkKind.h"
#include "wave/ChunkWalk.h"
#include "wave/LargeSizes.h"

namespace platform {
class CMappedFile;
}

// Where a data chunk's samples end (CWaveFile::GetSamplesEnd).
enum class SamplesEnd { AtSize, SizeUnknown, SizeZero };

struct ForeignChunk {
    char id[4];
    uint32_t size;  // the chunk's size field as found
    int64_t position;  // position of the chunk's ID
};

// 1 when the path's extension is exactly "wav" or "WAV", the names the wave files take.
bool HasWaveExtension(const char* path);

// The members fall into four groups, in this order below, each in its own files:
// - the object and the walk: open, create and close, positions, the chunk table, sizes and
//   form (WaveFile.cpp, over the walk of ChunkWalk.cpp);
// - the writers: chunk headers and the generated chunks (ChunkWriters.cpp, LargeHeaderWriters.cpp);
// - the transfers: raw reads and writes, bytes built in place, a mapped range (Transfers.cpp,
//   WriteSpace.cpp, MapRange.cpp);
// - the foreign chunk list (ForeignChunkList.cpp).
class CWaveFile {
public:
    CWaveFile();
    ~CWaveFile();
    CWaveFile(const CWaveFile&) = delete;
    CWaveFile& operator=(const CWaveFile&) = delete;

    // Object, positioning and the chunk walk.
    // Both refuse an open object, a path of more than 259 bytes and an extension other
    // than exactly "wav" or "WAV"; CreateNew also refuses a path where anything exists.
    int OpenRead(const char* path);
    int CreateNew(const char* path);
    // Takes a new, empty file that the caller created (the job kit's output file) for writing,
    // as CreateNew would have made it; the object owns the handle from here on. syncOnClose:
    // Close also writes the data to the device, and a failure there counts as a write error.
    int CreateOnHandle(platform::FileHandle file, int syncOnClose);
    int Close();
    int IsOpen() const;
    int64_t Tell();
    int64_t Seek(int64_t distance, int origin);
    // The walk steps over the RIFF pad byte after an odd size (unless the writer left it
    // out), into RIFF and LIST/adtl, and over lists of other form types whole. "LIST"
    // and CK_LIST stand for a LIST/adtl only. Found: the file stands at the ID + offset.
    // Not found: 0, and the file stands at its end.
    int FindChunkIn(platform::FileHandle file, const char id[4], int32_t offset);
    int FindChunk(const char id[4], int32_t offset);
    int SeekChunk(int kind, int32_t offset);
    void ResetChunkTable();
    uint32_t GetChunkSize(int kind);
    // The chunk's real body size: the ds64 value where an RF64/BW64 size field holds 0xFFFFFFFF,
    // the bytes to the end of the file for a data chunk whose samples run there (GetSamplesEnd),
    // else the size field. The file stands on the first body byte.
    uint64_t GetChunkSize64(int kind);
    int SetChunkSize(int kind, uint32_t size);
    // 0 also when fewer than the 16 bytes that hold the three fields are in the file.
    int ReadFormat(uint16_t* channels, uint16_t* bitsPerSample, uint32_t* sampleRate);
    // One walk records the first chunk of every kind; the file is left on the "iXML" ID if
    // there is one, else at its end.
    int GetChunkMask();
    // A walk over this file's chunk headers with its own sizes (RF64, runs to the end), from the start.
    ChunkWalk WalkChunks(const std::atomic<int32_t>* cancel = nullptr);
    // Where a walk from the start meets bytes that are no chunk ID (the walk ends there); -1
    // when it meets none. For messages about chunks that were not found.
    int64_t WalkStopPosition();

    // 1 when the file begins with "RIFF" <size> "WAVE"; RF64 and anything else give 0.
    int IsRiffWave();
    // 1 when the file begins with "RF64".
    int IsRf64();
    // What the file opened by OpenRead begins with, and its ds64 chunk where it has one.
    WaveForm GetForm() const;
    int HasDs64() const;
    const LargeSizes& GetLargeSizes() const;
    // Where the samples of the data chunk end: at its size, or at the end of the file because the
    // size cannot say (a plain RIFF field of 0xFFFFFFFF, or one that cannot reach the end of a
    // file past 4 GiB) or says 0 with bytes behind it that are no chunk header. The file stands
    // on the data chunk's first body byte (at its end when there is none).
    SamplesEnd GetSamplesEnd();
    // Full size of the open file in bytes (64 bits); 0 when none is open.
    int64_t GetSize64();
    // Where the chunk after the one whose ID is at idPosition begins (its pad byte counted, unless
    // the writer left it out); the file position stays as it was.
    int64_t ChunkEnd(int64_t idPosition, uint64_t size);
    // 1 once a write, seek or flush on this file has failed; errno of it in ErrorCode()
    // (0 when unknown). After Close they tell of the file just closed, its final flush
    // included, until the next OpenRead or CreateNew.
    int HasWriteError() const;
    int ErrorCode() const;
    // 1 once a read of the open file has failed (not its end: an error the system gave); every
    // read after it delivers nothing. errno of it, and the position where the failed read began.
    // 0 (and -1) when no file is open.
    int HasReadError() const;
    int ReadErrorCode() const;
    int64_t ReadErrorPosition() const;

    // Chunk writers, at the current position of a file made by CreateNew.
    int WriteChunkHeader(int kind, uint32_t size);
    int WriteBext(uint16_t channels, uint16_t bitsPerSample, uint32_t sampleRate);
    int WriteCue();
    int WritePlst();
    int WriteList();
    int WriteAdtl();
    // Eight track blocks for up to eight tracks, else one per track.
    int WriteIxml(int tracks = 8);
    // The header of a file past 4 GiB: "RF64" (or "BW64"), size 0xFFFFFFFF, "WAVE", then a ds64
    // chunk without table whose sizes SetDs64Sizes and Close fill in. Close then leaves the
    // 32-bit RIFF size alone and puts the file size - 8 into the ds64 chunk.
    int WriteLargeHeader(WaveForm form);
    int SetDs64Sizes(uint64_t dataSize, uint64_t sampleCount);

    // Raw transfers, never more than 2048 bytes per platform write. Write and WriteZeros
    // store nothing in a file opened by OpenRead. Read gives 0 at the end and on a failed read;
    // HasReadError tells them apart.
    uint32_t Read(void* buffer, uint32_t count);
    uint32_t Write(const void* buffer, uint32_t count);
    // The most bytes one WriteSpace offers.
    static constexpr uint32_t kMaxWriteSpace = 64 * 1024;
    // Room for count bytes (at most kMaxWriteSpace) to be built in place at the current position of a
    // file made by CreateNew, and the commit of the first count bytes of it: a Write without
    // the copy. WriteSpace gives nullptr when nothing can be written.
    uint8_t* WriteSpace(uint32_t count);
    uint32_t CommitWrite(uint32_t count);
    uint32_t WriteZeros(uint32_t count);
    // count bytes of value: the silence of samples whose silence is not zero.
    uint32_t WriteFill(uint8_t value, uint32_t count);
    // Makes map a read-only view of the bytes [begin, end) of this file, so that repeated
    // passes over the samples touch the page cache instead of copying out of it. 0 when no
    // file is open. The file must stay open while map is in use.
    int MapRange(int64_t begin, int64_t end, platform::CMappedFile* map);

    // Foreign chunk list: chunks of kinds we do not handle (lists of form types other than
    // "adtl" among them), in file order, each with its own position.
    // A cancel flag, when given, ends the walk early once it is nonzero (the list then holds
    // what was found so far).
    // filtered, when given, receives the chunks that the filter takes off the list (those behind
    // the samples of a file whose cue points and lists all lie ahead of them), in file order.
    int ScanForeignChunks(const std::atomic<int32_t>* cancel = nullptr, std::vector<ForeignChunk>* filtered = nullptr);
    int GetForeignChunk(int index, char id[4], uint32_t* size);
    // Position of the entry's ID in the file, so a chunk is copied from its own place.
    int GetForeignChunkPosition(int index, int64_t* position);
    void RemoveForeignChunk(int index);
    void ClearForeignChunks();

private:
    int TakeFile(platform::FileHandle file, int32_t readOnly);
    uint32_t ReadAtStart(uint8_t* bytes, uint32_t count);
    int WriteBody(const void* data, uint32_t count);
    int WriteZeroFilled(const char* text, uint32_t width);
    int WriteLE32Field(uint32_t value);
    int64_t BeginChunk(const char id[4], uint32_t placeholderSize);
    int PatchSizeAt(int64_t bodyStart, int64_t bodyEnd);
    const ForeignChunk* ForeignChunkAt(int index) const;

    platform::FileHandle m_hFile;
    int32_t m_nReadOnly;
    int32_t m_nSyncOnClose;
    int64_t m_chunkPos[kChunkKindCount];
    std::vector<ForeignChunk> m_foreignChunks;  // file order; reached by index in constant time
    LargeSizes m_sizes;  // of the file opened by OpenRead; empty for one made by CreateNew
    int32_t m_nLargeHeader;  // 1 once WriteLargeHeader wrote the header of this file
    int32_t m_nWriteError;  // of the file last closed
    int32_t m_nErrorCode;
};
