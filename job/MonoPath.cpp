// Builds the file names and paths of a mono set's channel files.
#include "job/MonoPath.h"

#include <cstring>

// Builds the file name in one place, so the length-limited path and the unlimited message text end
// in the same name for a given stem and channel.
std::string MonoFileName(const char* stem, int channel)
{
    return std::string(stem) + "_" + std::to_string(channel) + ".wav";
}

int BuildMonoPath(char out[platform::kMaxPath + 1], const char* folder, const char* stem, int channel)
{
    const std::string name = MonoFileName(stem, channel);
    // A name too long by itself never reaches JoinPath.
    if (name.size() > platform::kMaxPath) {
        out[0] = '\0';
        return 0;
    }
    return platform::JoinPath(out, folder, name.c_str());
}

std::string MonoPathText(const char* folder, const char* stem, int channel)
{
    return std::string(folder) + platform::kSeparator + MonoFileName(stem, channel);
}
