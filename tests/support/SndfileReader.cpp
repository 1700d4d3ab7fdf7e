// libsndfile's reading of a wave file, turned back into per-channel sample bytes and values.
#include "tests/support/SndfileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace testsupport {

namespace {

// Decodes wave files through libsndfile in blocks of at most kFramesPerRead frames and splits the
// interleaved samples into one vector per channel. ReadWithSndfile picks the read call by
// sub-format, so floats and doubles are not converted, and rebuilds the file's sample bytes from
// the values; InterleavedBytes weaves the channels together again. ReadSndfileShorts takes 16-bit
// values whatever the sub-format. In both, a read that yields no frames ends the loop and still
// counts as success, so the vectors' lengths tell how much came in.
constexpr int64_t kFramesPerRead = 4096;

// Container width of libsndfile's sub-format; 0 for one we do not compare.
int WidthOf(int subtype, bool* isFloat)
{
    *isFloat = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    switch (subtype) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8:
        return 1;
    case SF_FORMAT_PCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    // ReadWithSndfile turns this 0 into a refusal; A-law and µ-law end up here.
    default:
        return 0;
    }
}

// libsndfile hands integers left-justified in 32 bits; the file holds the top width bytes.
void AppendInt(SndfileAudio* audio, int channel, int32_t leftJustified, int subtype)
{
    const int width = audio->bytesPerSample;
    // The shift brings the sample down to its own range and keeps the sign: a 24-bit -2 arrives as
    // 0xFFFFFE00 and, shifted by 32 - 24 = 8, is -2 again.
    const int32_t value = leftJustified >> (32 - 8 * width);
    audio->channelInts[channel].push_back(value);
    // Wave files keep 8-bit samples unsigned, offset by 128.
    const uint32_t stored = subtype == SF_FORMAT_PCM_U8 ? static_cast<uint32_t>(value + 128)
                                                        : static_cast<uint32_t>(value);
    // Low byte first: with width 3, 0x123456 is stored as 56 34 12.
    for (int k = 0; k < width; ++k) {
        audio->channelBytes[channel].push_back(static_cast<uint8_t>(stored >> (8 * k)));
    }
}

template <typename Real>
void AppendReal(SndfileAudio* audio, int channel, Real value)
{
    uint8_t bytes[sizeof(Real)];
    // The bytes are taken in the machine's own order, which is the file's order on a little-endian
    // machine.
    std::memcpy(bytes, &value, sizeof(Real));
    audio->channelBytes[channel].insert(audio->channelBytes[channel].end(), bytes, bytes + sizeof(Real));
}

}  // namespace

std::vector<uint8_t> SndfileAudio::InterleavedBytes() const
{
    std::vector<uint8_t> out;
    // An object that was never filled has no channelBytes[0] to look at and no width to divide by.
    if (channels == 0 || bytesPerSample == 0) {
        return out;
    }
    // The count comes from the bytes held, not from frames, which is the whole file's count even
    // when fewer were read. Channel 0 can speak for the rest because the read loop adds to all
    // channels in step.
    const std::size_t frameCount = channelBytes[0].size() / static_cast<std::size_t>(bytesPerSample);
    for (std::size_t frame = 0; frame < frameCount; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            const auto first = channelBytes[channel].begin() + static_cast<std::ptrdiff_t>(frame * bytesPerSample);
            out.insert(out.end(), first, first + bytesPerSample);
        }
    }
    return out;
}

bool ReadWithSndfile(const std::string& path, SndfileAudio* audio, std::string* error, int64_t maxFrames,
                     int64_t startFrame)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        *error = sf_strerror(nullptr);
        return false;
    }
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    *audio = SndfileAudio{};
    audio->channels = info.channels;
    audio->sampleRate = info.samplerate;
    audio->frames = info.frames;
    audio->format = info.format;
    audio->bytesPerSample = WidthOf(subtype, &audio->isFloat);
    audio->bitsPerSample = 8 * audio->bytesPerSample;
    // The header fields are already filled in at this point, so format can still be looked at
    // after a refusal.
    if (audio->bytesPerSample == 0 || info.channels <= 0) {
        *error = "libsndfile sub-format " + std::to_string(subtype) + " is not compared";
        sf_close(file);
        return false;
    }
    audio->channelBytes.resize(info.channels);
    // Float files get no integer channels at all, so channelInts must not be indexed when isFloat
    // is set.
    audio->channelInts.resize(audio->isFloat ? 0 : info.channels);

    if (startFrame > 0 && sf_seek(file, startFrame, SEEK_SET) != startFrame) {
        *error = "libsndfile cannot seek to frame " + std::to_string(startFrame);
        sf_close(file);
        return false;
    }
    // With 10000 frames, startFrame 9000 and maxFrames 4096, left is 1000 and so is wanted; the
    // limit never reaches past the end.
    const int64_t left = info.frames - startFrame;
    const int64_t wanted = maxFrames < 0 ? left : std::min<int64_t>(maxFrames, left);
    std::vector<int32_t> ints(kFramesPerRead * info.channels);
    std::vector<float> floats(kFramesPerRead * info.channels);
    std::vector<double> doubles(kFramesPerRead * info.channels);
    int64_t done = 0;
    while (done < wanted) {
        const sf_count_t block = std::min<int64_t>(kFramesPerRead, wanted - done);
        sf_count_t got;
        if (subtype == SF_FORMAT_DOUBLE) {
            got = sf_readf_double(file, doubles.data(), block);
        } else if (subtype == SF_FORMAT_FLOAT) {
            got = sf_readf_float(file, floats.data(), block);
        } else {
            got = sf_readf_int(file, ints.data(), block);
        }
        // Without this, a file that holds fewer frames than its header promises would keep the
        // loop going for ever.
        if (got <= 0) {
            break;
        }
        for (sf_count_t frame = 0; frame < got; ++frame) {
            for (int channel = 0; channel < info.channels; ++channel) {
                // Samples lie frame by frame: with 2 channels, frame 3 of channel 1 is at 3 * 2 +
                // 1 = 7.
                const std::size_t at = static_cast<std::size_t>(frame * info.channels + channel);
                if (subtype == SF_FORMAT_DOUBLE) {
                    AppendReal(audio, channel, doubles[at]);
                } else if (subtype == SF_FORMAT_FLOAT) {
                    AppendReal(audio, channel, floats[at]);
                } else {
                    AppendInt(audio, channel, ints[at], subtype);
                }
            }
        }
        done += got;
    }
    sf_close(file);
    return true;
}

bool ReadSndfileShorts(const std::string& path, std::vector<std::vector<int16_t>>* channels, std::string* error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        *error = sf_strerror(nullptr);
        return false;
    }
    // Drops whatever the caller's vector held, so repeated calls do not add up.
    channels->assign(static_cast<std::size_t>(std::max(info.channels, 0)), {});
    std::vector<int16_t> values(static_cast<std::size_t>(kFramesPerRead * info.channels));
    sf_count_t got = 0;
    // The end is found by reading until nothing comes, not from info.frames; the last block may be
    // short, so only got frames are taken from values.
    while ((got = sf_readf_short(file, values.data(), kFramesPerRead)) > 0) {
        for (sf_count_t frame = 0; frame < got; ++frame) {
            for (int channel = 0; channel < info.channels; ++channel) {
                (*channels)[channel].push_back(values[static_cast<std::size_t>(frame * info.channels + channel)]);
            }
        }
    }
    sf_close(file);
    return true;
}

}  // namespace testsupport
