// Which of the eight channel files <stem>_1.wav .. <stem>_8.wav of a set exist.
#pragma once

#include <array>

// Flag n - 1 is set when <folder>/<stem>_<n>.wav names an entry, matched as
// the file system would on a case-blind volume. Files are not opened; a path
// over the limit counts as absent.
std::array<bool, 8> ProbeChannels(const char* folder, const char* stem);
