// Opens the channel files of a mono set and refuses sets whose samples cannot be interleaved.
#include "monotopoly/MergeSources.h"

#include <cstdio>

#include "platform/CodePage.h"
#include "wave/ChunkCopy.h"

namespace {

std::string FileName(const char* path)
{
    const char* slash = platform::LastChar(path, platform::kSeparator);
    return slash != nullptr ? slash + 1 : path;
}

std::string SampleFormatName(uint16_t sampleFormat)
{
    if (sampleFormat == kFormatPcm) {
        return "PCM";
    }
    if (sampleFormat == kFormatFloat) {
        return "IEEE float";
    }
    char text[32];
    std::snprintf(text, sizeof text, "format 0x%04X", sampleFormat);
    return text;
}

// Why a file cannot be one channel of a merge on its own terms, or "" when it can.
std::string OwnFormatProblem(const SourceFormat& format)
{
    if (format.channels != 1) {
        return "The file holds " + std::to_string(format.channels) +
               " channels; each file of a mono set must hold one.";
    }
    // The merged fmt chunk can only say PCM or float; any other coding would be mislabelled.
    if (format.sampleFormat != kFormatPcm && format.sampleFormat != kFormatFloat) {
        return "Its samples are in " + SampleFormatName(format.sampleFormat) +
               "; Trackmason merges PCM and IEEE float samples only.";
    }
    // The interleave moves whole samples through 2048-byte blocks.
    if (format.bytesPerSample > kBlockSize) {
        return "The fmt chunk gives " + std::to_string(format.bytesPerSample) +
               " bytes per sample; Trackmason merges samples of at most 2048 bytes.";
    }
    return "";
}

// How a channel file differs from the lead, or "" when its samples match the lead's.
std::string DifferenceFromLead(const SourceFormat& format, const SourceFormat& lead, const std::string& leadName)
{
    const std::string prefix = "Its samples differ from those of the lead file " + leadName + ": ";
    if (format.sampleFormat != lead.sampleFormat) {
        return prefix + SampleFormatName(format.sampleFormat) + " instead of " + SampleFormatName(lead.sampleFormat) +
               ".";
    }
    if (format.bitsPerSample != lead.bitsPerSample) {
        return prefix + std::to_string(format.bitsPerSample) + " bits per sample instead of " +
               std::to_string(lead.bitsPerSample) + ".";
    }
    if (format.sampleRate != lead.sampleRate) {
        return prefix + std::to_string(format.sampleRate) + " Hz instead of " + std::to_string(lead.sampleRate) +
               " Hz.";
    }
    // Same depth in another container (20 bits in 3 or in 4 bytes) would shift every sample.
    if (format.bytesPerSample != lead.bytesPerSample) {
        return prefix + std::to_string(format.bytesPerSample) + "-byte samples instead of " +
               std::to_string(lead.bytesPerSample) + "-byte samples.";
    }
    return "";
}

int OpenChannel(MonoSet* set, int index, std::string* message)
{
    CWaveFile& file = set->files[index];
    const char* path = set->paths[index].data();
    if (!file.OpenRead(path)) {
        *message = DescribeOpenFailure(path);
        return 0;
    }
    if (!ReadSourceFormat(file, path, &set->formats[index], message)) {
        return 0;
    }
    std::string problem = OwnFormatProblem(set->formats[index]);
    if (problem.empty() && index != set->leadIndex) {
        problem = DifferenceFromLead(set->formats[index], set->LeadFormat(), FileName(set->LeadPath()));
    }
    if (!problem.empty()) {
        *message = FileMessage(path, problem);
        return 0;
    }
    return 1;
}

}  // namespace

int OpenMonoSet(const MergeRequest& request, const char* outPath, MonoSet* set, std::string* message)
{
    for (int index = 0; index < 8; ++index) {
        if (!request.present[index]) {
            continue;
        }
        char name[platform::kMaxPath + 1];
        const int length = std::snprintf(name, sizeof name, "%s_%d.wav", request.stem.c_str(), index + 1);
        if (length < 0 || static_cast<size_t>(length) >= sizeof name ||
            !platform::JoinPath(set->paths[index].data(), request.srcFolder.c_str(), name)) {
            const std::string wanted = request.srcFolder + "/" + request.stem + "_" + std::to_string(index + 1) +
                                       ".wav";
            *message = FileMessage(wanted.c_str(), "The path is longer than 259 bytes.");
            return 0;
        }
        set->present[index] = true;
        if (set->leadIndex < 0) {
            set->leadIndex = index;
        }
        set->channelCount = static_cast<uint16_t>(index + 1);
    }
    if (set->leadIndex < 0) {
        *message = FileMessage(outPath, "No channel file of the set is selected, so there is nothing to merge.");
        return 0;
    }
    // The lead first: every other file is compared with it.
    if (!OpenChannel(set, set->leadIndex, message)) {
        return 0;
    }
    for (int index = set->leadIndex + 1; index < 8; ++index) {
        if (set->present[index] && !OpenChannel(set, index, message)) {
            return 0;
        }
    }
    return 1;
}

std::vector<std::string> LengthWarnings(const MonoSet& set)
{
    std::vector<std::string> warnings;
    const uint32_t length = set.DataBytes();
    for (int index = 0; index < 8; ++index) {
        if (!set.present[index]) {
            continue;
        }
        const SourceFormat& format = set.formats[index];
        const char* path = set.paths[index].data();
        if (format.truncated && (index == set.leadIndex || format.dataBytes < length)) {
            warnings.push_back(TruncationWarning(path, format));
        } else if (format.dataBytes < length) {
            warnings.push_back(FileMessage(path, "The file holds fewer sample bytes than the lead file (" +
                                                     std::to_string(format.dataBytes) + " instead of " +
                                                     std::to_string(length) +
                                                     "); its channel is silent after its last sample."));
        } else if (format.dataBytes > length) {
            warnings.push_back(FileMessage(path, "The file holds more sample bytes than the lead file (" +
                                                     std::to_string(format.dataBytes) + " instead of " +
                                                     std::to_string(length) +
                                                     "); the samples after the lead file's end were left out."));
        }
    }
    return warnings;
}
