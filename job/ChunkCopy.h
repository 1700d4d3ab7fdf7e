// Byte and whole-chunk copies between two wave files, read straight into the writer's buffer.
#pragma once

#include <cstdint>

#include "job/SizeLimits.h"
#include "wave/WaveFile.h"

// What one step of a copy moves: as much as CWaveFile::WriteSpace offers at once.
inline constexpr uint32_t kCopyBlockSize = CWaveFile::kMaxWriteSpace;

// Copies count bytes from the current position of from to the current position of to (a file
// made for writing), in blocks of kCopyBlockSize read straight into to's buffer; a block of
// zeros other than the last is left as a hole in to. Stops at the end of from, at a failed read
// or at a write that fails; returns the bytes stored.
uint64_t CopyBytes(CWaveFile& from, CWaveFile& to, uint64_t count);

// The body bytes that the chunk at idPosition really has in file: its size field, cut at
// the end of the file.
uint32_t HeldChunkSize(CWaveFile& file, int64_t idPosition, uint32_t size);

// Copies the chunk whose ID lies at idPosition in from (ID, size field, body) to the
// current position of to, and adds a zero pad byte after an odd size so the copy stays
// walkable. A chunk cut off by the end of its file is copied as far as it goes, with a
// size field that says so. Returns 1 when everything was stored; 0 also when the body could
// not be read whole (a failed read, a file cut short meanwhile).
// buffer: kBlockSize bytes of scratch for the chunk's header.
int CopyChunkAt(CWaveFile& from, int64_t idPosition, CWaveFile& to, uint8_t* buffer);
