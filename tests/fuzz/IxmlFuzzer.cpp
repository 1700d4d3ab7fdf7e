// Fuzz target: the iXML locator and the split's and merge's track list edits on any text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "job/IxmlDocument.h"
#include "job/IxmlMergeBuild.h"
#include "job/IxmlSplitEdit.h"
#include "job/IxmlTrackList.h"
#include "tests/fuzz/FuzzJob.h"

using fuzzsupport::Require;

namespace {

// The tracks of an edited text; -1 when it no longer parses or has no list.
int TrackCountOf(const std::string& text, int* firstInterleave)
{
    IxmlElement root;
    IxmlTrackList list;
    if (!ParseIxml(text, &root) || !ReadTrackList(text, root, &list)) {
        return -1;
    }
    *firstInterleave = list.tracks.empty() ? -1 : list.tracks[0].interleaveIndex;
    return static_cast<int>(list.tracks.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    // The wave seeds carry their iXML inside: start at its first tag.
    if (text.compare(0, 4, "RIFF") == 0 && text.find('<') != std::string::npos) {
        text = text.substr(text.find('<'));
    }
    IxmlElement root;
    ParseIxml(text, &root);
    std::vector<std::string> tracks;
    for (int channel = 1; channel <= 3; ++channel) {
        std::string edited;
        if (EditIxmlForChannel(text, channel, &edited)) {
            int interleave = 0;
            Require(TrackCountOf(edited, &interleave) == 1, "a split's iXML keeps one track", edited);
            Require(interleave == 1, "the kept track stands at interleave place 1", edited);
        }
        std::string track;
        if (TrackForMerge(text, channel, &track)) {
            int interleave = 0;
            const std::string wrapped = "<BWFXML><TRACK_LIST>" + track + "</TRACK_LIST></BWFXML>";
            Require(TrackCountOf(wrapped, &interleave) == 1, "a merge track is one TRACK element", track);
            Require(interleave == channel, "a merge track stands at its channel's place", track);
            tracks.push_back(track);
        }
    }
    if (!tracks.empty()) {
        std::string merged;
        if (BuildMergedIxml(text, tracks, &merged)) {
            int interleave = 0;
            Require(TrackCountOf(merged, &interleave) == static_cast<int>(tracks.size()),
                    "the merged list holds the gathered tracks", merged);
        }
    }
    return 0;
}
