// Checks a source file's format and data extent, and tells why a file could not be opened or created.
#include "job/SourceFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/Path.h"
#include "wave/ByteOrder.h"

namespace {

// Byte offsets inside the fmt body.
constexpr uint32_t kFmtMinimumSize = 16;
constexpr uint32_t kFmtExtensibleSize = 40;
constexpr int32_t kSubFormatOffset = 24;

int64_t ChunkPosition(CWaveFile& file, int kind)
{
    return file.SeekChunk(kind, 0) ? file.Tell() : -1;
}

// A chunk that was not found: where the walk gave up, when it met bytes that are no chunk ID.
std::string Missing(CWaveFile& file, const char* reason)
{
    const int64_t stop = file.WalkStopPosition();
    return stop < 0 ? std::string(reason) : source_text::WalkStopped(reason, stop);
}

bool CanBeCut(uint16_t sampleFormat)
{
    return sampleFormat == kFormatPcm || sampleFormat == kFormatFloat || sampleFormat == kFormatALaw ||
           sampleFormat == kFormatMuLaw;
}

uint8_t SilenceOf(uint16_t sampleFormat, uint16_t bytesPerSample)
{
    // 8-bit PCM is unsigned; the companded codes of silence are 0xD5 (A-law) and 0xFF (µ-law).
    switch (sampleFormat) {
    case kFormatPcm:
        return bytesPerSample == 1 ? 0x80 : 0;
    case kFormatALaw:
        return 0xD5;
    case kFormatMuLaw:
        return 0xFF;
    default:
        return 0;
    }
}

// RF64 and BW64 take their sizes from the ds64 chunk; without it they cannot be read.
bool IsReadableLargeWave(CWaveFile& file)
{
    uint8_t formType[4] = {};
    return file.HasDs64() && file.Seek(8, platform::kSeekBegin) == 8 && file.Read(formType, 4) == 4 &&
           IsChunkId(reinterpret_cast<char*>(formType), chunk_id::kWave);
}

int ReadFormatAndExtent(CWaveFile& file, const char* path, SourceFormat* out, std::string* message, SourceUse use)
{
    SourceFormat format;
    format.form = file.GetForm();
    if (format.form == WaveForm::Rf64 || format.form == WaveForm::Bw64) {
        if (!IsReadableLargeWave(file)) {
            *message = FileMessage(path, source_text::NoDs64(LargeFormId(format.form)));
            return 0;
        }
    } else if (!file.IsRiffWave()) {
        *message = FileMessage(path, source_text::kNotRiffWave);
        return 0;
    }
    format.fmtPosition = ChunkPosition(file, CK_FMT);
    if (format.fmtPosition < 0) {
        *message = FileMessage(path, Missing(file, source_text::kNoFmt));
        return 0;
    }
    const uint32_t fmtSize = file.GetChunkSize(CK_FMT);
    if (fmtSize < kFmtMinimumSize) {
        *message = FileMessage(path, source_text::FmtTooShort(format.fmtPosition, fmtSize));
        return 0;
    }
    uint8_t body[kFmtExtensibleSize] = {};
    const uint32_t wanted = fmtSize < kFmtExtensibleSize ? fmtSize : kFmtExtensibleSize;
    if (file.Read(body, wanted) < kFmtMinimumSize) {
        *message = FileMessage(path, source_text::FmtCut(format.fmtPosition));
        return 0;
    }
    format.formatTag = ReadLE16(body);
    format.channels = ReadLE16(body + 2);
    format.sampleRate = ReadLE32(body + 4);
    format.blockAlign = ReadLE16(body + 12);
    format.bitsPerSample = ReadLE16(body + 14);
    format.sampleFormat = format.formatTag;
    if (format.formatTag == kFormatExtensible && wanted >= kFmtExtensibleSize) {
        format.sampleFormat = ReadLE16(body + kSubFormatOffset);
    }
    format.isFloat = format.sampleFormat == kFormatFloat;
    // Blocks of coded samples (ADPCM, MPEG) cut as if they were samples are noise.
    if (use == SourceUse::Split && !CanBeCut(format.sampleFormat)) {
        *message = FileMessage(path, source_text::CannotBeCut(format.formatTag, format.sampleFormat));
        return 0;
    }

    if (format.channels == 0) {
        *message = FileMessage(path, source_text::kZeroChannels);
        return 0;
    }
    // The container size comes from the block align, so 20-bit samples in 3 bytes stay whole.
    // A block align of 0 says nothing: the bits give the container, the bytes they fill.
    if (format.blockAlign == 0) {
        format.bytesPerSample = static_cast<uint16_t>((format.bitsPerSample + 7) / 8);
    } else if (format.blockAlign % format.channels == 0) {
        format.bytesPerSample = static_cast<uint16_t>(format.blockAlign / format.channels);
    } else {
        format.bytesPerSample = static_cast<uint16_t>(format.bitsPerSample / 8);
    }
    if (format.bytesPerSample == 0) {
        *message = FileMessage(path, source_text::TooFewBits(format.bitsPerSample));
        return 0;
    }
    // A frame that is not the channels' containers side by side has no place to cut it.
    if (use == SourceUse::Split && format.blockAlign != 0 &&
        (format.blockAlign != format.channels * format.bytesPerSample ||
         format.bytesPerSample < (format.bitsPerSample + 7) / 8)) {
        *message = FileMessage(path, source_text::BlockAlignUncut(format.blockAlign, format.channels,
                                                                  (format.bitsPerSample + 7) / 8));
        return 0;
    }
    format.silence = SilenceOf(format.sampleFormat, format.bytesPerSample);

    format.dataPosition = ChunkPosition(file, CK_DATA);
    if (format.dataPosition < 0) {
        *message = FileMessage(path, Missing(file, source_text::kNoData));
        return 0;
    }
    format.samplesEnd = file.GetSamplesEnd();
    format.dataSize = file.GetChunkSize64(CK_DATA);
    format.dataStart = format.dataPosition + 8;
    const int64_t fileSize = file.GetSize64();
    const auto available = static_cast<uint64_t>(fileSize > format.dataStart ? fileSize - format.dataStart : 0);
    format.dataBytes = available < format.dataSize ? available : format.dataSize;
    if (format.RunsToEnd()) {
        // A size that cannot say where the samples end: every whole frame up to the end of the file.
        const uint64_t frameSize = uint64_t{format.channels} * format.bytesPerSample;
        format.dataBytes -= format.dataBytes % frameSize;
    }
    format.truncated = !format.RunsToEnd() && format.dataBytes < format.dataSize;
    format.fmtAfterData = format.fmtPosition > format.dataPosition;
    *out = format;
    return 1;
}

}  // namespace

int ReadSourceFormat(CWaveFile& file, const char* path, SourceFormat* out, std::string* message, SourceUse use)
{
    const int read = ReadFormatAndExtent(file, path, out, message, use);
    // A walk that a failed read ended finds no chunk; the failed read is the reason.
    if (file.HasReadError()) {
        *message = ReadErrorMessage(file, path);
        return 0;
    }
    return read;
}

std::string ReadErrorMessage(const CWaveFile& file, const char* path)
{
    return ReadFailureMessage(path, file.ReadErrorPosition(), file.ReadErrorCode());
}

std::string OpenFailureReason(const char* path, int errorCode)
{
    if (std::strlen(path) > platform::kMaxPath) {
        return file_text::kPathTooLong;
    }
    if (!HasWaveExtension(path)) {
        return file_text::kNotWavName;
    }
    return file_text::OpenFailed(errorCode);
}

std::string DescribeOpenFailure(const char* path, int errorCode)
{
    return FileMessage(path, OpenFailureReason(path, errorCode));
}
