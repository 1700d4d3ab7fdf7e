// The sample loop of the merge: one block of each channel file at a time, interleaved frame by frame.
#pragma once

#include <cstdint>
#include <vector>

#include "job/ConvertJob.h"
#include "wave/WaveFile.h"

// One channel of the merged file. A channel without a file is silent; one with a file
// gives its own data chunk's bytes and zeros after them.
struct SampleSource {
    CWaveFile* file = nullptr;
    int64_t dataStart = 0;  // first sample byte
    uint64_t dataBytes = 0;  // sample bytes in the file
};

// What the sample loop interleaves: the channels' sources and the shape of the merged samples.
struct SamplePlan {
    std::vector<SampleSource> sources;  // index = channel number - 1, one for each channel
    uint16_t channels = 0;  // the merged file's channel count: the sources' number
    uint16_t bytesPerSample = 0;
    uint8_t silence = 0;  // the byte of a silent sample
    uint64_t dataBytes = 0;  // bytes written of every channel
};

enum class SampleRun { Done, Cancelled, WriteFailed, ReadFailed };

// The channel file that could not be read, and the file offset where the failed read began.
struct SampleFailure {
    int channel = 0;  // index into SamplePlan::sources
    int64_t offset = 0;
};

// Writes plan.dataBytes bytes of every channel, interleaved, at the current position of out.
// Tests the cancel flag before every block and moves the bar to the bytes done per channel
// (in the units of ProgressScale for dataBytes).
// On ReadFailed, *failure tells which source could not be read, and where.
// Silent samples, and the samples of a channel after its file's data, are bytes of silence.
SampleRun InterleaveSamples(const SamplePlan& plan, CWaveFile& out, IProgressBar* progress, CancelFlag* cancel,
                            SampleFailure* failure);
