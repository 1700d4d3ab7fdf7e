// The top-level chunks of a wave file as the chunk walk meets them, and where and why the walk ended.
#pragma once

#include <cstdint>
#include <vector>

#include "wave/WaveFile.h"

struct ChunkListEntry {
    char id[4] = {};
    char form[4] = {};  // a LIST's form type; zero for other chunks
    int64_t position = 0;  // of the ID
    uint64_t size = 0;  // the body size the walk steps over: the size field, or the size it stands for
    uint64_t held = 0;  // body bytes that the file really holds
};

enum class ChunkListEnd {
    Whole,  // the walk reached the end of the file on a chunk boundary
    NotWave,  // the file does not begin with a RIFF, RF64 or BW64 header of form WAVE
    CutHeader,  // the file ends inside a chunk header (at endPosition)
    CutChunk,  // the last chunk's body runs past the end of the file
    NoChunkId,  // the walk met bytes that are no chunk ID at endPosition (zeros, noise)
};

// A file can hold millions of chunks: this many are listed, and the first fmt, data, bext and
// iXML chunk wherever they stand; the others are only counted.
inline constexpr std::size_t kMaxListedChunks = 1024;

struct ChunkListing {
    char riffId[4] = {};  // "RIFF", "RF64" or "BW64"
    uint32_t riffSize = 0;
    std::vector<ChunkListEntry> chunks;  // in file order
    uint64_t unlisted = 0;  // chunks met but not listed
    ChunkListEnd end = ChunkListEnd::Whole;
    int64_t endPosition = 0;  // where the walk stopped
};

// Walks the chunks of an open file with the jobs' walk (CWaveFile::WalkChunks): pad bytes, sizes
// past 4 GiB and the end at bytes that are no chunk ID as the jobs take them. Lists the chunks
// at the top level of the RIFF chunk (a LIST stands for the chunks inside it). Returns 1 when
// the walk reached the end of the file on a chunk boundary, else 0 with why it stopped.
int ListChunks(CWaveFile& file, ChunkListing* listing);

// The first entry with this ID; nullptr when there is none.
const ChunkListEntry* FindListedChunk(const ChunkListing& listing, const char id[4]);
