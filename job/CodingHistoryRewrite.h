// Rewrites the coding history of a bext that an output took over, so it describes the output.
#pragma once

#include <cstdint>

#include "wave/WaveFile.h"

// When the bext whose ID lies at bextPosition has the size of ours (602 fixed bytes and 256 of
// coding history), its coding history is written anew for channels, bits and rate; a bext of
// any other size is someone else's layout and stays as it is. 1 unless a write failed.
int RewriteCodingHistory(CWaveFile& file, int64_t bextPosition, uint32_t bextSize, uint16_t channels,
                         uint16_t bitsPerSample, uint32_t sampleRate);
