// ProbeChannels: an existence test per channel file of a mono set.
#include "monotopoly/ProbeChannels.h"

#include <cstdio>

#include "platform/Find.h"
#include "platform/Path.h"

std::array<bool, 8> ProbeChannels(const char* folder, const char* stem)
{
    std::array<bool, 8> present{};
    if (folder == nullptr || stem == nullptr) {
        return present;
    }
    for (int channel = 1; channel <= 8; ++channel) {
        char name[platform::kMaxPath + 1];
        char path[platform::kMaxPath + 1];
        int length = std::snprintf(name, sizeof name, "%s_%d.wav", stem, channel);
        present[channel - 1] = length > 0 && static_cast<std::size_t>(length) <= platform::kMaxPath &&
                               platform::JoinPath(path, folder, name) && platform::PathExists(path);
    }
    return present;
}
