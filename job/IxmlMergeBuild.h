// The iXML of a merged poly file: the lead's text with a track list gathered from the channel files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The TRACK element that the iXML of the channel file of channel (1-based) gives the merged
// file, with its INTERLEAVE_INDEX set to channel (added where it had none) and everything
// else as it stands: the file's single track, else the track of that channel. false when the
// text does not parse or gives no track.
bool TrackForMerge(std::string_view channelText, int channel, std::string* track);

// The lead's iXML with its TRACK_LIST holding exactly tracks (TRACK elements, in order) and a
// TRACK_COUNT of their number; a list is added at the end of the document where the lead has
// none. Every other byte of the lead's text stays. false when the lead's text does not parse.
bool BuildMergedIxml(std::string_view leadText, const std::vector<std::string>& tracks, std::string* merged);
