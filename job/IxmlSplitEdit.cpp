// Cuts an iXML track list down to the track of one channel.
#include "job/IxmlSplitEdit.h"

#include <vector>

#include "job/IxmlTrackList.h"

bool EditIxmlForChannel(std::string_view text, int channel, std::string* edited)
{
    IxmlElement root;
    IxmlTrackList list;
    if (!ParseIxml(text, &root) || !ReadTrackList(text, root, &list)) {
        return false;
    }
    const int kept = TrackOfChannel(list, channel);
    if (kept < 0) {
        return false;
    }
    std::vector<TextEdit> edits;
    for (std::size_t index = 0; index < list.tracks.size(); ++index) {
        const IxmlElement& track = *list.tracks[index].element;
        if (static_cast<int>(index) != kept) {
            // The track goes with the indentation in front of it, so the lines stay as they were.
            edits.push_back({WhitespaceBefore(text, track.start), track.end, ""});
        }
    }
    SetInterleaveIndex(text, list.tracks[kept], 1, &edits);
    SetTrackCount(text, list, 1, &edits);
    *edited = ApplyTextEdits(text, std::move(edits));
    return true;
}
