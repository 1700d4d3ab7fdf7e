// The end of an output's data chunk: the silence that rounds the samples up to whole blocks, and the chunk's size.
#pragma once

#include <cstdint>

#include "wave/WaveFile.h"

// Bytes of fill after sampleBytes of samples, so that the data chunk holds whole 2048-byte
// blocks and whole frames of blockAlign bytes: its size is the smallest multiple of both that
// holds the samples.
uint32_t BlockFillFor(uint64_t sampleBytes, uint32_t blockAlign);

// The samples of the data chunk whose header is at dataPosition end at out's end: fills them up
// as BlockFillFor says with silence (the samples' own coding, so a player hears no click), then
// gives the chunk its size. A RIFF file takes it in the size field; an RF64 or BW64 file keeps
// 0xFFFFFFFF there and takes the size and the sample count per channel (the size over
// blockAlign) in its ds64 chunk. Leaves the position at the end; 0 when a write failed.
int FinishDataChunk(CWaveFile& out, int64_t dataPosition, uint8_t silence, WaveForm form, uint32_t blockAlign);
