// The split's refusals beyond the source format, and its warnings, shared by the job and the info.
#include "job/SplitSource.h"

#include "job/SizeLimits.h"

int ReadSplitSource(CWaveFile& file, const char* path, SourceFormat* format, std::string* message)
{
    if (!ReadSourceFormat(file, path, format, message, SourceUse::Split)) {
        return 0;
    }
    const uint32_t frameSize = static_cast<uint32_t>(format->channels) * format->bytesPerSample;
    if (frameSize > kBlockSize) {
        *message = FileMessage(path, split_text::FrameTooLarge(frameSize));
        return 0;
    }
    // A mono file carries the header and, where the samples end at their size, the chunks after
    // them; a fmt chunk behind samples that run to the end of the file travels in neither.
    if (format->fmtAfterData && (format->truncated || format->RunsToEnd())) {
        *message = FileMessage(path, split_text::FmtNotCarried(format->fmtPosition));
        return 0;
    }
    return 1;
}

uint64_t SplitFrames(const SourceFormat& format)
{
    const uint64_t frameSize = uint64_t{format.channels} * format.bytesPerSample;
    return frameSize == 0 ? 0 : (format.dataBytes + frameSize - 1) / frameSize;
}

std::vector<std::string> SplitWarnings(const char* path, const SourceFormat& format, bool everyChannel)
{
    std::vector<std::string> warnings;
    if (format.truncated) {
        warnings.push_back(TruncationWarning(path, format.dataSize, format.dataBytes));
    } else if (format.RunsToEnd()) {
        warnings.push_back(
            RunsToEndWarning(path, format.samplesEnd == SamplesEnd::SizeZero, format.dataBytes, SplitFrames(format)));
    }
    if (format.blockAlign == 0) {
        warnings.push_back(FileMessage(path, split_text::BlockAlignZero(format.bitsPerSample, format.bytesPerSample)));
    }
    // The rows' masks cannot select the channels past 16; the user must hear of them.
    if (format.channels > kSplitMaskChannels && !everyChannel) {
        warnings.push_back(FileMessage(path, split_text::TooManyChannels(format.channels)));
    }
    return warnings;
}
