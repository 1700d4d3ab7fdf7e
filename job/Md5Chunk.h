// The "MD5 " chunk of an output: the checksum of its audio, made again over the samples as written.
#pragma once

#include <cstdint>

#include "wave/WaveFile.h"

inline constexpr char kMd5ChunkId[] = "MD5 ";
inline constexpr uint32_t kMd5ChunkSize = 16;

// Writes the MD5 of out's bytes [dataStart, dataEnd) (the data chunk's body, fill included) into
// the 16-byte body of the MD5 chunk whose ID lies at md5Position. Leaves the position at the end
// of the file. 1 unless a read or a write failed.
int RewriteMd5Chunk(CWaveFile& out, int64_t md5Position, int64_t dataStart, int64_t dataEnd);
