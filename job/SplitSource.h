// What the split makes of a source before and after it writes: its own refusals and its warnings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "job/SourceFormat.h"

// The row masks are 16 bits wide: the split writes channels 1 to 16 only.
inline constexpr int kSplitMaskChannels = 16;

// Reads the source's format as the split needs it: ReadSourceFormat for a split, then the
// split's own checks (frames that fit a block, a fmt chunk that travels with the header or the
// chunks after the samples). 0 with the message the split gives when it refuses the file.
int ReadSplitSource(CWaveFile& file, const char* path, SourceFormat* format, std::string* message);

// The frames each mono file gets: a partial last frame still gives one sample per channel.
uint64_t SplitFrames(const SourceFormat& format);

// The warnings the split gives once it has converted a source of this format, in order;
// everyChannel: the split could name every channel of the file, so none was left out.
std::vector<std::string> SplitWarnings(const char* path, const SourceFormat& format, bool everyChannel = false);
