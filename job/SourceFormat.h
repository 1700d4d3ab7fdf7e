// What a job needs to know of a source file before moving its samples, and why a file cannot be one.
#pragma once

#include <cstdint>
#include <string>

#include "job/JobTexts.h"
#include "wave/WaveFile.h"

inline constexpr uint16_t kFormatPcm = 1;
inline constexpr uint16_t kFormatFloat = 3;
inline constexpr uint16_t kFormatALaw = 6;
inline constexpr uint16_t kFormatMuLaw = 7;
inline constexpr uint16_t kFormatExtensible = 0xFFFE;

struct SourceFormat {
    uint16_t formatTag = 0;  // as in the fmt chunk; EXTENSIBLE stays 0xFFFE here
    uint16_t sampleFormat = 0;  // PCM or float: the tag, or EXTENSIBLE's sub-format
    bool isFloat = false;
    uint16_t channels = 0;
    uint16_t bitsPerSample = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bytesPerSample = 0;  // the sample container: block align / channels where it divides
    uint8_t silence = 0;  // the byte of a silent sample: 0x80 for 8-bit PCM, 0xD5 A-law, 0xFF µ-law, else 0
    int64_t fmtPosition = -1;  // position of the fmt chunk's ID
    int64_t dataPosition = -1;  // position of the data chunk's ID
    int64_t dataStart = 0;  // position of the first sample byte
    uint64_t dataSize = 0;  // the data chunk's size: its field, or the 64-bit size it stands for
    uint64_t dataBytes = 0;  // the sample bytes really in the file
    bool truncated = false;  // dataBytes < dataSize
    SamplesEnd samplesEnd = SamplesEnd::AtSize;  // why the samples run to the end, if they do
    WaveForm form = WaveForm::Riff;  // RIFF, RF64 or BW64
    bool fmtAfterData = false;

    // A size field that cannot say, or says 0: whole frames to the end of the file.
    bool RunsToEnd() const { return samplesEnd != SamplesEnd::AtSize; }
};

// What the source is read for. A split cuts each frame into its channels' samples, so it
// also needs samples that stand whole and apart: PCM, IEEE float, A-law or µ-law (plain or
// EXTENSIBLE), in frames of exactly channels × container bytes.
enum class SourceUse { Any, Split };

// Reads the format and the data extent of an open source. Returns 1 when the file is a
// RIFF/WAVE file (or an RF64 or BW64 one with its ds64 chunk) with a usable fmt and data chunk,
// else 0 with a message for the user.
// A read that failed meanwhile is the message, whatever the reads found.
int ReadSourceFormat(CWaveFile& file, const char* path, SourceFormat* out, std::string* message,
                     SourceUse use = SourceUse::Any);

// The message for a file whose read failed (HasReadError): path, the offset where the failed
// read began and the system's reason.
std::string ReadErrorMessage(const CWaveFile& file, const char* path);

// Why OpenRead refused path, from the errno it left: the reason alone, without the path.
std::string OpenFailureReason(const char* path, int errorCode);

// The reason why OpenRead refused path, as a message for the user.
std::string DescribeOpenFailure(const char* path, int errorCode);
