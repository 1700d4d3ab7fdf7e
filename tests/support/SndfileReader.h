// An independent reader of what we write: libsndfile's view of a wave file's samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct SndfileAudio {
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;  // frames in the file, as libsndfile counts them
    int format = 0;  // SF_FORMAT_* (major | subtype)
    int bytesPerSample = 0;  // container width: 1, 2, 3, 4 (int or float) or 8 (double)
    int bitsPerSample = 0;  // 8 * bytesPerSample
    bool isFloat = false;
    // Per channel, the frames read (all, or the first maxFrames): the samples' bytes as
    // they stand in the file (little-endian, unsigned for 8-bit) ...
    std::vector<std::vector<uint8_t>> channelBytes;
    // ... and, for integer formats, their values (sign-extended from the container width).
    std::vector<std::vector<int32_t>> channelInts;

    // The first frames interleaved, as they stand in the data chunk.
    std::vector<uint8_t> InterleavedBytes() const;
};

// Reads path with libsndfile; false with error set when libsndfile refuses it.
// maxFrames < 0 reads every frame; reading begins at frame startFrame.
bool ReadWithSndfile(const std::string& path, SndfileAudio* audio, std::string* error, int64_t maxFrames = -1,
                     int64_t startFrame = 0);

// Every frame of path as libsndfile decodes it to 16-bit values, per channel: companded
// codings (A-law, µ-law) too, which the byte view above does not compare.
bool ReadSndfileShorts(const std::string& path, std::vector<std::vector<int16_t>>* channels, std::string* error);

}  // namespace testsupport
