// Every top-level chunk of a wave file with its position and size, and where the walk had to stop.
#pragma once

#include <cstdint>
#include <vector>

#include "wave/WaveFile.h"

struct ChunkListEntry {
    char id[4] = {};
    char form[4] = {};  // a LIST's form type; zero for other chunks
    int64_t position = 0;  // of the ID
    uint64_t size = 0;  // the size field; for RF64 the ds64 size where the field says 0xFFFFFFFF
    uint64_t held = 0;  // body bytes that the file really holds
};

enum class ChunkListEnd {
    Whole,  // the walk reached the end of the file (or of the RIFF size) on a chunk boundary
    NotWave,  // the file does not begin with a RIFF, RF64 or BW64 header of form WAVE
    CutHeader,  // the file ends inside a chunk header (at endPosition)
    CutChunk,  // the last chunk's body runs past the end of the file
};

struct ChunkListing {
    char riffId[4] = {};  // "RIFF", "RF64" or "BW64"
    uint32_t riffSize = 0;
    std::vector<ChunkListEntry> chunks;
    ChunkListEnd end = ChunkListEnd::Whole;
    int64_t endPosition = 0;  // where the walk stopped
};

// Walks the top-level chunks of an open file from its header on (pad bytes as the chunk walk
// takes them). Returns 1 when the file read whole, else 0 with what was read and why it stopped.
int ListChunks(CWaveFile& file, ChunkListing* listing);

// The first entry with this ID; nullptr when there is none.
const ChunkListEntry* FindListedChunk(const ChunkListing& listing, const char id[4]);
