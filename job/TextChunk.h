// Writes a chunk whose body the job holds in memory (an edited iXML), with its pad byte.
#pragma once

#include <string_view>

#include "wave/WaveFile.h"

// Writes header (id, body size), body and a zero pad byte after an odd body at the current
// position of to. 1 when everything was stored.
int WriteBodyChunk(CWaveFile& to, const char id[4], std::string_view body);

// Writes header (kind's ID, body size), body and a zero pad byte after an odd body at the
// current position of to. 1 when everything was stored.
int WriteTextChunk(CWaveFile& to, int kind, std::string_view body);

// Bytes that WriteTextChunk stores for body.
inline uint64_t TextChunkBytes(std::string_view body)
{
    return 8 + body.size() + (body.size() & 1u);
}
