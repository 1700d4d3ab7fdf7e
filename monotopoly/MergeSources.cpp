// Opens the channel files of a mono set and refuses sets whose samples cannot be interleaved.
#include "monotopoly/MergeSources.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "job/ChunkCopy.h"
#include "job/MonoPath.h"
#include "platform/CodePage.h"
#include "platform/Find.h"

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
        return merge_text::NotMono(format.channels);
    }
    // The merged fmt chunk can only say PCM or float; any other coding would be mislabelled.
    if (format.sampleFormat != kFormatPcm && format.sampleFormat != kFormatFloat) {
        return merge_text::UnmergeableCoding(SampleFormatName(format.sampleFormat));
    }
    // The interleave moves whole samples through 2048-byte blocks.
    if (format.bytesPerSample > kBlockSize) {
        return merge_text::SampleTooLarge(format.bytesPerSample);
    }
    return "";
}

// How a channel file differs from the lead, or "" when its samples match the lead's.
std::string DifferenceFromLead(const SourceFormat& format, const SourceFormat& lead, const std::string& leadName)
{
    std::string difference;
    if (format.sampleFormat != lead.sampleFormat) {
        difference = SampleFormatName(format.sampleFormat) + " instead of " + SampleFormatName(lead.sampleFormat) + ".";
    } else if (format.bitsPerSample != lead.bitsPerSample) {
        difference = std::to_string(format.bitsPerSample) + " bits per sample instead of " +
                     std::to_string(lead.bitsPerSample) + ".";
    } else if (format.sampleRate != lead.sampleRate) {
        difference = std::to_string(format.sampleRate) + " Hz instead of " + std::to_string(lead.sampleRate) + " Hz.";
    } else if (format.bytesPerSample != lead.bytesPerSample) {
        // Same depth in another container (20 bits in 3 or in 4 bytes) would shift every sample.
        difference = std::to_string(format.bytesPerSample) + "-byte samples instead of " +
                     std::to_string(lead.bytesPerSample) + "-byte samples.";
    }
    return difference.empty() ? "" : merge_text::DiffersFromLead(leadName, difference);
}

int OpenChannel(MonoSet* set, int index, std::string* message)
{
    CWaveFile& file = set->files[index];
    const char* path = set->paths[index].data();
    if (!file.OpenRead(path)) {
        *message = DescribeOpenFailure(path, errno);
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
        if (!BuildMonoPath(set->paths[index].data(), request.srcFolder.c_str(), request.stem.c_str(), index + 1)) {
            *message = PathTooLongMessage(MonoPathText(request.srcFolder.c_str(), request.stem.c_str(), index + 1));
            return 0;
        }
        set->present[index] = true;
        if (set->leadIndex < 0) {
            set->leadIndex = index;
        }
        set->channelCount = static_cast<uint16_t>(index + 1);
    }
    if (set->leadIndex < 0) {
        *message = FileMessage(outPath, merge_text::kNothingSelected);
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
    const uint64_t length = set.DataBytes();
    for (int index = 0; index < 8; ++index) {
        if (!set.present[index]) {
            continue;
        }
        const SourceFormat& format = set.formats[index];
        const char* path = set.paths[index].data();
        if (format.truncated && (index == set.leadIndex || format.dataBytes < length)) {
            warnings.push_back(TruncationWarning(path, format.dataSize, format.dataBytes));
        } else if (format.runsToEnd && (index == set.leadIndex || format.dataBytes <= length)) {
            warnings.push_back(RunsToEndWarning(path, format.samplesEnd == SamplesEnd::SizeZero, format.dataBytes,
                                                format.dataBytes / format.bytesPerSample));
        } else if (format.dataBytes < length) {
            warnings.push_back(FileMessage(path, merge_text::ShorterThanLead(format.dataBytes, length)));
        } else if (format.dataBytes > length) {
            warnings.push_back(FileMessage(path, merge_text::LongerThanLead(format.dataBytes, length)));
        }
    }
    return warnings;
}

std::vector<std::string> ChannelFilesBeyondEight(const char* srcFolder, const char* stem)
{
    const std::size_t stemLength = std::strlen(stem);
    std::vector<std::pair<long, std::string>> found;
    platform::ForEachEntry(srcFolder, "*.wav", [&](const platform::FindData& entry) {
        // <stem>_<n>.wav with n > 8 written without leading zeros, as the split names its files.
        const std::string name = entry.name;
        const std::size_t dot = name.rfind('.');
        if (entry.isDirectory || dot == std::string::npos || name.size() < stemLength + 3 ||
            name.compare(0, stemLength, stem) != 0 || name[stemLength] != '_') {
            return true;
        }
        const std::string number = name.substr(stemLength + 1, dot - stemLength - 1);
        if (number.empty() || number.size() > 9 || number[0] == '0' ||
            number.find_first_not_of("0123456789") != std::string::npos) {
            return true;
        }
        const long channel = std::strtol(number.c_str(), nullptr, 10);
        if (channel > 8) {
            found.emplace_back(channel, name);
        }
        return true;
    });
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto& [channel, name] : found) {
        names.push_back(name);
    }
    return names;
}
