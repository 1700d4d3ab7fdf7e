// The speaker bit and the chna entries of one channel of a poly file.
#include "job/MonoChannelMetadata.h"

#include <algorithm>

#include "wave/ByteOrder.h"

namespace {

// numTracks and numUIDs, then per UID: trackIndex, UID (12), trackRef (14), packRef (11), pad.
constexpr std::size_t kChnaCountsBytes = 4;
constexpr std::size_t kChnaEntryBytes = 40;

}  // namespace

uint32_t ChannelSpeakerBit(uint32_t mask, int channel)
{
    int seen = 0;
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((mask & bit) != 0 && ++seen == channel) {
            return bit;
        }
    }
    return 0;
}

bool ChnaForChannel(std::string_view source, int channel, std::string* body)
{
    if (source.size() < kChnaCountsBytes) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(source.data());
    const std::size_t slots = (source.size() - kChnaCountsBytes) / kChnaEntryBytes;
    const std::size_t used = std::min<std::size_t>(ReadLE16(bytes + 2), slots);
    std::string out(source.size(), '\0');
    auto* to = reinterpret_cast<uint8_t*>(out.data());
    std::size_t kept = 0;
    for (std::size_t slot = 0; slot < used; ++slot) {
        const uint8_t* entry = bytes + kChnaCountsBytes + slot * kChnaEntryBytes;
        if (ReadLE16(entry) != channel) {
            continue;
        }
        uint8_t* copy = to + kChnaCountsBytes + kept * kChnaEntryBytes;
        std::copy(entry, entry + kChnaEntryBytes, copy);
        WriteLE16(copy, 1);
        ++kept;
    }
    WriteLE16(to, kept > 0 ? 1 : 0);
    WriteLE16(to + 2, static_cast<uint16_t>(kept));
    // Bytes after the last whole slot stay as the source has them.
    const std::size_t tail = kChnaCountsBytes + slots * kChnaEntryBytes;
    out.replace(tail, std::string::npos, source.substr(tail));
    *body = std::move(out);
    return true;
}
