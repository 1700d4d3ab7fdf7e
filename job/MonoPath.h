// The names of a mono set's channel files: "<stem>_<n>.wav".
#pragma once

#include <string>

#include "platform/Path.h"

// "<stem>_<channel>.wav", the name of one channel file of a set.
std::string MonoFileName(const char* stem, int channel);

// "<folder>/<stem>_<channel>.wav" into out; 0 (out empty) when the path would not fit.
int BuildMonoPath(char out[platform::kMaxPath + 1], const char* folder, const char* stem, int channel);

// The same path as text for a message, whatever its length.
std::string MonoPathText(const char* folder, const char* stem, int channel);
