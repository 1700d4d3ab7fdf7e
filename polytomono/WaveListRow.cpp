// The File List row's texts and channel mask.
#include "polytomono/WaveListRow.h"

uint16_t ChannelMaskFor(uint16_t channels)
{
    return channels >= 16 ? uint16_t{0xFFFF} : static_cast<uint16_t>((1u << channels) - 1u);
}

std::array<std::string, 5> WaveListTexts(const WaveListRow& row)
{
    // Unsigned throughout: a damaged header's rate of 0xFFFFFFFF shows as the
    // number it is rather than as -1.
    return {row.fileName, std::to_string(row.channels), std::to_string(row.bitsPerSample),
            std::to_string(row.sampleRate), std::to_string(row.fileSize / 1024u + 1u) + "KB"};
}
