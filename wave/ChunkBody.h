// The body bytes of one chunk, read whole into memory for the chunks that hold text.
#pragma once

#include <cstdint>
#include <string>

#include "wave/WaveFile.h"

// Reads the body of the chunk whose ID lies at idPosition: its size field's bytes, cut at the
// end of the file. 0 when its header cannot be read or the body is longer than maxBytes.
// The file position is left after what was read.
int ReadChunkBody(CWaveFile& file, int64_t idPosition, uint32_t maxBytes, std::string* body);
