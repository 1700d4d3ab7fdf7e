// The channel files of one mono set, opened and checked before anything of the merge is written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "job/SourceFormat.h"
#include "monotopoly/MergeJob.h"
#include "platform/Path.h"
#include "wave/WaveFile.h"

// The most channels a fmt chunk can name.
inline constexpr int kMostMergedChannels = UINT16_MAX;

struct MonoSet {
    std::vector<CWaveFile> files;  // index = channel number - 1, up to the highest present channel
    std::vector<SourceFormat> formats;
    std::vector<std::string> paths;
    std::vector<bool> present;
    int leadIndex = -1;  // the lowest present channel
    uint16_t channelCount = 0;  // N: the highest present channel number

    CWaveFile& Lead() { return files[leadIndex]; }
    const SourceFormat& LeadFormat() const { return formats[leadIndex]; }
    const char* LeadPath() const { return paths[leadIndex].data(); }
    // D: the lead's sample bytes that are really in its file.
    uint64_t DataBytes() const { return formats[leadIndex].dataBytes; }
};

// Opens request.channels, else <srcFolder>/<stem>_<n>.wav for every present channel, and checks that the files
// form one set the merge can interleave: one channel each, the lead's sample format,
// depth and rate. Returns 1 with every file open, else 0 with the user's message.
// No present channel gives 0 with the message naming outPath, which will not be written.
int OpenMonoSet(const MergeRequest& request, const char* outPath, MonoSet* set, std::string* message);

// Warnings for files whose samples do not fill the merged length exactly: a truncated
// data chunk, a channel shorter or longer than the lead.
std::vector<std::string> LengthWarnings(const MonoSet& set);

// The names of srcFolder's channel files of stem beyond channel 8 (<stem>_9.wav, <stem>_10.wav,
// ...), in channel order: the merge takes channels 1 to 8 only, and says so.
std::vector<std::string> ChannelFilesBeyondEight(const char* srcFolder, const char* stem);
