// The iXML of one mono file of a split: the source's text with only its channel's track left.
#pragma once

#include <string>
#include <string_view>

// Edits the source's iXML for the mono file of channel (1-based): every element stays as it
// stands except that TRACK_LIST keeps only the channel's track, with INTERLEAVE_INDEX 1 and
// its CHANNEL_INDEX as it was, and TRACK_COUNT 1. White space, comments and unknown elements
// survive. false, and edited untouched, when the text does not parse or holds no track of
// that channel: the mono file then carries the source's iXML unchanged.
bool EditIxmlForChannel(std::string_view text, int channel, std::string* edited);
