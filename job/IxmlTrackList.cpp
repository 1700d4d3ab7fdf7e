// Finds the tracks of an iXML TRACK_LIST and edits their numbers in place.
#include "job/IxmlTrackList.h"

// Reads the tracks of a parsed TRACK_LIST into records, finds a channel's track among them and
// turns new numbers into text edits. The records point into the element tree of root, so that tree
// must outlive the list and stay unchanged. The setters alter no text: they append edits with
// offsets into the same text that was parsed, and the caller applies them together at the end,
// which keeps the offsets valid until then.
bool ReadTrackList(std::string_view text, const IxmlElement& root, IxmlTrackList* list)
{
    *list = IxmlTrackList();
    list->list = root.Child("TRACK_LIST");
    if (list->list == nullptr) {
        return false;
    }
    list->count = list->list->Child("TRACK_COUNT");
    for (const IxmlElement& child : list->list->children) {
        if (child.name != "TRACK") {
            continue;
        }
        IxmlTrack track;
        track.element = &child;
        track.channelIndex = IxmlNumber(text, child.Child("CHANNEL_INDEX"));
        const IxmlElement* interleave = child.Child("INTERLEAVE_INDEX");
        track.interleaveIndex = IxmlNumber(text, interleave);
        // The size is taken before this track is added, so the first track without a number gets
        // place 1. A second track without one gets 2 even if the first says 5.
        track.place = track.interleaveIndex >= 0 ? track.interleaveIndex : static_cast<int>(list->tracks.size()) + 1;
        track.name = IxmlChildValue(text, child, "NAME");
        track.function = IxmlChildValue(text, child, "FUNCTION");
        if (interleave != nullptr) {
            list->byInterleave = true;
        }
        list->tracks.push_back(std::move(track));
    }
    return true;
}

int TrackOfChannel(const IxmlTrackList& list, int channel)
{
    // Places can collide: a first track with INTERLEAVE_INDEX 2 and a second with none both have
    // place 2, and channel 2 then gives index 0.
    for (std::size_t index = 0; index < list.tracks.size(); ++index) {
        const IxmlTrack& track = list.tracks[index];
        if (track.place == channel) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

void SetInterleaveIndex(std::string_view text, const IxmlTrack& track, int place, std::vector<TextEdit>* edits)
{
    const std::string number = std::to_string(place);
    if (const IxmlElement* interleave = track.element->Child("INTERLEAVE_INDEX")) {
        edits->push_back({interleave->contentStart, interleave->contentEnd, number});
        return;
    }
    const std::string element = "<INTERLEAVE_INDEX>" + number + "</INTERLEAVE_INDEX>";
    if (track.element->contentStart == track.element->end) {
        // <TRACK/>: its "/>" becomes a start tag, the element and an end tag.
        edits->push_back({track.element->end - 2, track.element->end, ">" + element + "</TRACK>"});
        return;
    }
    const IxmlElement* channel = track.element->Child("CHANNEL_INDEX");
    if (channel == nullptr) {
        edits->push_back(
            {track.element->contentStart, track.element->contentStart, ElementAtIndent(text, *track.element, element)});
        return;
    }
    const std::size_t indent = WhitespaceBefore(text, channel->start);
    // The copied indentation starts inside the track at the earliest. With no white space ahead of
    // CHANNEL_INDEX it is empty, and the new element follows on the same line.
    const std::size_t from = indent < track.element->contentStart ? track.element->contentStart : indent;
    edits->push_back({channel->end, channel->end, std::string(text.substr(from, channel->start - from)) + element});
}

void SetTrackCount(std::string_view text, const IxmlTrackList& list, int count, std::vector<TextEdit>* edits)
{
    const std::string number = std::to_string(count);
    if (list.count != nullptr) {
        edits->push_back({list.count->contentStart, list.count->contentEnd, number});
        return;
    }
    // Inserting at contentStart needs a list with an end tag. The split has found a track by then,
    // and the merge replaces an empty list before it gets here.
    edits->push_back({list.list->contentStart, list.list->contentStart,
                      ElementAtIndent(text, *list.list, "<TRACK_COUNT>" + number + "</TRACK_COUNT>")});
}
