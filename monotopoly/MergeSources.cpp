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

// Turns a merge request into open channel files that share one sample layout, or into one message
// for the user. OpenMonoSet gathers the paths by place, sizes the parallel vectors of MonoSet to
// the highest place, then opens the lead and after it the other files. A file passes its own check
// first and then a comparison with the lead, so the lead's format must be filled in before a
// second file is opened. The first problem stops the work. LengthWarnings needs a set that was
// opened this way, while ChannelFilesBeyondEight works from directory entries alone.
std::string FileName(const char* path)
{
    const char* slash = platform::LastChar(path, platform::kSeparator);
    return slash != nullptr ? slash + 1 : path;
}

// Names a coding for the user's messages. A code outside the four known ones is shown in hex, so 2
// reads "format 0x0002".
std::string SampleFormatName(uint16_t sampleFormat)
{
    if (sampleFormat == kFormatPcm) {
        return "PCM";
    }
    if (sampleFormat == kFormatFloat) {
        return "IEEE float";
    }
    if (sampleFormat == kFormatALaw) {
        return "A-law";
    }
    if (sampleFormat == kFormatMuLaw) {
        // The escapes are the two UTF-8 bytes of the µ sign, so the text does not depend on the
        // encoding the source is compiled in.
        return "\xC2\xB5-law";
    }
    char text[32];
    std::snprintf(text, sizeof text, "format 0x%04X", sampleFormat);
    return text;
}

bool IsMergeableCoding(uint16_t sampleFormat)
{
    return sampleFormat == kFormatPcm || sampleFormat == kFormatFloat || sampleFormat == kFormatALaw ||
           sampleFormat == kFormatMuLaw;
}

// Why a file cannot be one channel of a merge on its own terms, or "" when it can.
std::string OwnFormatProblem(const SourceFormat& format)
{
    // The merge takes one channel from each file, so a stereo file is refused before its coding is
    // looked at.
    if (format.channels != 1) {
        return merge_text::NotMono(format.channels);
    }
    // The merged fmt chunk says PCM, float, A-law or µ-law, the lead's coding; samples of those
    // stand whole and apart, so they interleave as raw bytes. Any other coding would be mislabelled.
    if (!IsMergeableCoding(format.sampleFormat)) {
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
    // The tests stop at the first mismatch: a file that differs in both depth and rate is reported
    // for its depth alone, as in "16 bits per sample instead of 24."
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

// Expects the path at index to be in the set already. The format is stored in the set before it is
// checked, because the lead's entry is what later files are compared with. On 0 the set keeps the
// files opened so far.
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
    // The lead is not compared with itself, and a file with a problem of its own reports that one
    // only.
    if (problem.empty() && index != set->leadIndex) {
        problem = DifferenceFromLead(set->formats[index], set->LeadFormat(), FileName(set->LeadPath()));
    }
    if (!problem.empty()) {
        *message = FileMessage(path, problem);
        return 0;
    }
    return 1;
}

// The set's channel files by place: the request's list, else the present flags' <stem>_<n>.wav.
int ChannelFilesOf(const MergeRequest& request, std::vector<MergeChannel>* channels, std::string* message)
{
    // An explicit list wins over the present flags and is passed on unchecked; OpenMonoSet tests
    // its places and path lengths.
    if (!request.channels.empty()) {
        *channels = request.channels;
        return 1;
    }
    // Flag 0 stands for channel 1: flags 0 and 2 with the stem "Take" give Take_1.wav at place 1
    // and Take_3.wav at place 3.
    for (int index = 0; index < 8; ++index) {
        if (!request.present[index]) {
            continue;
        }
        char path[platform::kMaxPath + 1];
        // One path that does not fit ends the whole request, so that no selected channel is
        // silently left out.
        if (!BuildMonoPath(path, request.srcFolder.c_str(), request.stem.c_str(), index + 1)) {
            *message = PathTooLongMessage(MonoPathText(request.srcFolder.c_str(), request.stem.c_str(), index + 1));
            return 0;
        }
        channels->push_back({index + 1, path});
    }
    return 1;
}

}  // namespace

// Expects a fresh set with leadIndex still -1, as the search for the lead starts from that value.
// No file is opened until every place and path length has passed.
int OpenMonoSet(const MergeRequest& request, const char* outPath, MonoSet* set, std::string* message)
{
    std::vector<MergeChannel> channels;
    if (!ChannelFilesOf(request, &channels, message)) {
        return 0;
    }
    if (channels.empty()) {
        *message = FileMessage(outPath, merge_text::kNothingSelected);
        return 0;
    }
    int highest = 0;
    for (const MergeChannel& channel : channels) {
        // A path the file layer cannot take is refused whole, never cut.
        if (channel.path.size() > platform::kMaxPath) {
            *message = PathTooLongMessage(channel.path);
            return 0;
        }
        // The lower bound keeps place - 1 a valid index, and the upper one lets the highest place
        // fit the 16-bit channel count.
        if (channel.place < 1 || channel.place > kMostMergedChannels) {
            *message = FileMessage(channel.path.c_str(), merge_text::PlaceOutOfRange(channel.place));
            return 0;
        }
        highest = std::max(highest, channel.place);
    }
    // All four vectors get one entry for each place up to the highest, so one index serves them
    // all. Places 3 and 5 give five entries, with indexes 0, 1 and 3 marked absent. The files are
    // built in a new vector and moved in, since assign would have to copy a CWaveFile.
    set->files = std::vector<CWaveFile>(static_cast<std::size_t>(highest));
    set->formats.assign(static_cast<std::size_t>(highest), SourceFormat{});
    set->paths.assign(static_cast<std::size_t>(highest), std::string());
    set->present.assign(static_cast<std::size_t>(highest), false);
    for (const MergeChannel& channel : channels) {
        const int index = channel.place - 1;
        // Places are taken to be distinct: a second entry for the same place replaces the first
        // one's path.
        set->paths[index] = channel.path;
        set->present[index] = true;
        // The list may come in any order: places 5 and 3 set leadIndex to 4 and then to 2.
        if (set->leadIndex < 0 || index < set->leadIndex) {
            set->leadIndex = index;
        }
    }
    set->channelCount = static_cast<uint16_t>(highest);
    // The lead first: every other file is compared with it.
    if (!OpenChannel(set, set->leadIndex, message)) {
        return 0;
    }
    // The fmt chunk gives a frame's bytes in 16 bits and a second's in 32.
    const uint64_t frameBytes = uint64_t{set->channelCount} * set->LeadFormat().bytesPerSample;
    // The products are formed in 64 bits, so they cannot wrap before the test. Eight channels of 3
    // bytes at 48000 Hz give 24 bytes a frame and 1152000 a second, which pass; 40000 channels of
    // 2 bytes give frames of 80000 bytes and are refused.
    if (frameBytes > UINT16_MAX || frameBytes * set->LeadFormat().sampleRate > UINT32_MAX) {
        *message = FileMessage(outPath, merge_text::FrameTooWide(set->channelCount, frameBytes));
        return 0;
    }
    // The lead has the lowest index, so starting just after it reaches every other present file.
    for (int index = set->leadIndex + 1; index < highest; ++index) {
        if (set->present[index] && !OpenChannel(set, index, message)) {
            return 0;
        }
    }
    return 1;
}

std::vector<std::string> LengthWarnings(const MonoSet& set)
{
    std::vector<std::string> warnings;
    // The lead's own byte count is the merged length, so the lead can never meet the two plain
    // length tests at the end of the chain.
    const uint64_t length = set.DataBytes();
    for (std::size_t index = 0; index < set.present.size(); ++index) {
        if (!set.present[index]) {
            continue;
        }
        const SourceFormat& format = set.formats[index];
        const char* path = set.paths[index].data();
        const bool isLead = static_cast<int>(index) == set.leadIndex;
        // A truncated file that still covers the merged length falls through to the later tests.
        // With a length of 1000 bytes, a truncated channel holding 1200 is reported as longer than
        // the lead instead.
        if (format.truncated && (isLead || format.dataBytes < length)) {
            warnings.push_back(TruncationWarning(path, format.dataSize, format.dataBytes));
        } else if (format.RunsToEnd() && (isLead || format.dataBytes <= length)) {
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
        // The size test has to come before name[stemLength] is read, as it makes that index valid.
        if (entry.isDirectory || dot == std::string::npos || name.size() < stemLength + 3 ||
            name.compare(0, stemLength, stem) != 0 || name[stemLength] != '_') {
            return true;
        }
        const std::string number = name.substr(stemLength + 1, dot - stemLength - 1);
        // Nine digits at most keep the value within a 32-bit long, so strtol cannot overflow. For
        // the stem "Take", Take_09.wav is passed over for its leading zero, Take_.wav for its
        // empty number and Take_10b.wav for its letter.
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
    // Pairs sort by number first, which puts Take_9.wav before Take_10.wav; sorted as text the
    // names would come the other way round.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto& [channel, name] : found) {
        names.push_back(name);
    }
    return names;
}
