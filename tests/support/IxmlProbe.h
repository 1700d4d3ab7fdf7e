// A test's own look into iXML texts and wave files: the TRACK_LIST's tracks and the iXML chunks, found with regular
// expressions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ProbedTrack {
    std::string text;  // the whole TRACK element
    std::string channelIndex;  // "" when the element is absent
    std::string interleaveIndex;
    std::string name;
    std::string function;
};

struct ProbedTrackList {
    bool found = false;  // a <TRACK_LIST> ... </TRACK_LIST> is there
    std::string trackCount;  // TRACK_COUNT's text
    std::vector<ProbedTrack> tracks;
    std::string before;  // the text up to <TRACK_LIST>
    std::string after;  // the text from </TRACK_LIST> on, without the NUL or space padding after the document
};

ProbedTrackList ProbeTrackList(const std::string& ixml);

// The text of the first <tag>...</tag> without child elements; "" when there is none.
std::string ElementValue(const std::string& ixml, const std::string& tag);

// The text without the NUL or space padding after the document.
std::string WithoutPadding(const std::string& ixml);

// The text with the values of FILE_UID, TOTAL_FILES, FILE_SET_INDEX and CURRENT_FILENAME as "*":
// what stays of an iXML when each file of a set names itself.
std::string WithoutFileSetValues(const std::string& ixml);

// The bodies of the iXML chunks of a wave file's bytes (top-level walk with pad bytes), in order.
std::vector<std::string> IxmlChunksOf(const std::vector<uint8_t>& file);

// An iXML text in the shape recorders write: the given tracks (channel index, interleave
// index, name; an empty index leaves the element out), lines ending in lineEnd, tab indented.
std::string RecorderIxml(const std::vector<std::vector<std::string>>& tracks, const std::string& lineEnd = "\r\n");

}  // namespace testsupport
