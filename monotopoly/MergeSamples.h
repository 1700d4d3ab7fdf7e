// The sample loop of the merge: one block of each channel file at a time, interleaved frame by frame.
#pragma once

#include <array>
#include <cstdint>

#include "job/ConvertJob.h"
#include "wave/WaveFile.h"

// One channel of the merged file. A channel without a file is silent; one with a file
// gives its own data chunk's bytes and zeros after them.
struct SampleSource {
    CWaveFile* file = nullptr;
    int64_t dataStart = 0;  // first sample byte
    uint64_t dataBytes = 0;  // sample bytes in the file
};

enum class SampleRun { Done, Cancelled, WriteFailed, ReadFailed };

// Writes dataBytes bytes of every channel, interleaved, at the current position of out.
// Tests the cancel flag before every block and moves the bar to the bytes done per channel
// (in the units of ProgressScale for dataBytes).
// On ReadFailed, *failedChannel is the index of the source that could not be read.
// Silent samples, and the samples of a channel after its file's data, are bytes of silence.
SampleRun InterleaveSamples(const std::array<SampleSource, 8>& sources, uint16_t channels, uint16_t bytesPerSample,
                            uint8_t silence, uint64_t dataBytes, CWaveFile& out, IProgressBar* progress,
                            CancelFlag* cancel, int* failedChannel);
