// ProbeChannels: an existence test per channel file of a mono set.
#include "monotopoly/ProbeChannels.h"

#include "job/MonoPath.h"
#include "platform/Find.h"
#include "platform/Path.h"

std::array<bool, 8> ProbeChannels(const char* folder, const char* stem)
{
    std::array<bool, 8> present{};
    if (folder == nullptr || stem == nullptr) {
        return present;
    }
    for (int channel = 1; channel <= 8; ++channel) {
        char path[platform::kMaxPath + 1];
        present[channel - 1] = BuildMonoPath(path, folder, stem, channel) && platform::PathExists(path);
    }
    return present;
}
