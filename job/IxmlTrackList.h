// The TRACK_LIST of an iXML text: its tracks with their indexes and names, and the track of a channel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "job/IxmlDocument.h"
#include "job/TextEdits.h"

struct IxmlTrack {
    const IxmlElement* element = nullptr;  // the TRACK
    int channelIndex = -1;  // CHANNEL_INDEX: the recorder's track; -1 when absent or no number
    int interleaveIndex = -1;  // INTERLEAVE_INDEX: the place in this file; -1 likewise
    int place = 0;  // the channel it belongs to: INTERLEAVE_INDEX, else its position among the tracks
    std::string name;
    std::string function;
};

struct IxmlTrackList {
    const IxmlElement* list = nullptr;  // the TRACK_LIST
    const IxmlElement* count = nullptr;  // its TRACK_COUNT, nullptr when it has none
    std::vector<IxmlTrack> tracks;  // in text order
    bool byInterleave = false;  // some track has an INTERLEAVE_INDEX
};

// The TRACK_LIST of root (a parsed BWFXML document); false when there is none.
bool ReadTrackList(std::string_view text, const IxmlElement& root, IxmlTrackList* list);

// Index into list.tracks of channel's track (1-based): the first whose place is channel. A
// track's place is its INTERLEAVE_INDEX where it has one, else its position among the TRACK
// elements in document order (CHANNEL_INDEX is the recorder's track, which a file with tracks
// disarmed numbers with gaps). -1 when none is.
int TrackOfChannel(const IxmlTrackList& list, int channel);

// The edits that make the track's INTERLEAVE_INDEX say place: its number replaced, or the
// element added after CHANNEL_INDEX (first in the track when there is none), indented like
// the track's first child.
void SetInterleaveIndex(std::string_view text, const IxmlTrack& track, int place, std::vector<TextEdit>* edits);

// The edit that makes TRACK_COUNT say count, or adds one as the first child of the list.
void SetTrackCount(std::string_view text, const IxmlTrackList& list, int count, std::vector<TextEdit>* edits);
