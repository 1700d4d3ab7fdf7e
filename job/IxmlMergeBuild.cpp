// Gathers the tracks of a mono set into one iXML track list.
#include "job/IxmlMergeBuild.h"

#include "job/IxmlTrackList.h"

namespace {

// The indentation that a new child of parent gets: that of its children where they stand on
// lines of their own, else that of parent's own line with one tab more.
std::string ChildIndent(std::string_view text, const IxmlElement& parent)
{
    if (!parent.children.empty()) {
        const std::size_t first = parent.children.front().start;
        const std::size_t from = WhitespaceBefore(text, first);
        if (from >= parent.contentStart) {
            return std::string(text.substr(from, first - from));
        }
    }
    const std::size_t from = WhitespaceBefore(text, parent.start);
    return std::string(text.substr(from, parent.start - from)) + "\t";
}

}  // namespace

bool TrackForMerge(std::string_view channelText, int channel, std::string* track)
{
    IxmlElement root;
    IxmlTrackList list;
    if (!ParseIxml(channelText, &root) || !ReadTrackList(channelText, root, &list) || list.tracks.empty()) {
        return false;
    }
    const int index = list.tracks.size() == 1 ? 0 : TrackOfChannel(list, channel);
    if (index < 0) {
        return false;
    }
    const IxmlTrack& chosen = list.tracks[index];
    std::vector<TextEdit> edits;
    SetInterleaveIndex(channelText, chosen, channel, &edits);
    // The edits lie inside the TRACK element; cut it out of the edited text.
    const std::size_t start = chosen.element->start;
    const std::string_view element = channelText.substr(start, chosen.element->end - start);
    for (TextEdit& edit : edits) {
        edit.start -= start;
        edit.end -= start;
    }
    *track = ApplyTextEdits(element, std::move(edits));
    return true;
}

bool BuildMergedIxml(std::string_view leadText, const std::vector<std::string>& tracks, std::string* merged)
{
    IxmlElement root;
    if (!ParseIxml(leadText, &root) || root.contentStart == root.end) {
        return false;
    }
    IxmlTrackList list;
    std::vector<TextEdit> edits;
    const bool hasList = ReadTrackList(leadText, root, &list);
    if (!hasList || list.list->contentStart == list.list->end) {
        // No list, or an empty <TRACK_LIST/>: a whole new list, indented as the document is.
        const std::string indent = ChildIndent(leadText, root);
        // A document on one line gets its list on that line too.
        const std::string inner = indent.find('\n') != std::string::npos ? indent + "\t" : indent;
        std::string added = "<TRACK_LIST>" + inner + "<TRACK_COUNT>" + std::to_string(tracks.size()) + "</TRACK_COUNT>";
        for (const std::string& track : tracks) {
            added += inner + track;
        }
        added += indent + "</TRACK_LIST>";
        if (hasList) {
            edits.push_back({list.list->start, list.list->end, added});
        } else {
            const std::size_t at = WhitespaceBefore(leadText, root.contentEnd);
            edits.push_back({at, at, indent + added});
        }
        *merged = ApplyTextEdits(leadText, std::move(edits));
        return true;
    }
    const std::string indent = ChildIndent(leadText, *list.list);
    for (const IxmlTrack& track : list.tracks) {
        edits.push_back({WhitespaceBefore(leadText, track.element->start), track.element->end, ""});
    }
    SetTrackCount(leadText, list, static_cast<int>(tracks.size()), &edits);
    // The gathered tracks stand where the lead's first track stood, else after TRACK_COUNT.
    std::size_t at = list.list->contentStart;
    if (!list.tracks.empty()) {
        at = WhitespaceBefore(leadText, list.tracks.front().element->start);
    } else if (list.count != nullptr) {
        at = list.count->end;
    }
    std::string added;
    for (const std::string& track : tracks) {
        added += indent + track;
    }
    edits.push_back({at, at, added});
    *merged = ApplyTextEdits(leadText, std::move(edits));
    return true;
}
