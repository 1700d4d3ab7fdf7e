// What a mono file cut from a poly one says of its own channel: its speaker bit and its ADM track entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The speaker bit of channel (1-based) in a WAVE_FORMAT_EXTENSIBLE channel mask: the channel-th
// set bit of mask, as the channels are laid out in the mask's bit order; 0 when the mask has
// fewer set bits (a channel with no speaker position).
uint32_t ChannelSpeakerBit(uint32_t mask, int channel);

// The chna body of the mono file of channel (1-based): the source's entries of that track,
// numbered track 1, and zeros in the slots of the others, so the chunk keeps its size (chna
// allows unused slots past the UID count). false, body untouched, when the source's body is
// too short to hold its own counts.
bool ChnaForChannel(std::string_view source, int channel, std::string* body);
