// Regular-expression probes of iXML texts, independent of the product's own iXML reader.
#include "tests/support/IxmlProbe.h"

#include <cstdint>
#include <regex>

#include "tests/support/FileBytes.h"

namespace testsupport {

namespace {

// Picks iXML texts apart with regular expressions and plain searches, and builds one to feed in.
// ElementText does the matching for single values. ProbeTrackList first cuts out the track list,
// then each TRACK element, and looks for fields inside that piece only, so a NAME elsewhere in the
// document cannot pass for a track's. IxmlChunksOf gets the texts out of a wave file's bytes with
// their padding still on, which WithoutPadding takes off.
std::string ElementText(const std::string& text, const std::string& tag)
{
    const std::regex pattern("<" + tag + ">([^<]*)</" + tag + ">");
    std::smatch match;
    return std::regex_search(text, match, pattern) ? match[1].str() : "";
}

}  // namespace

ProbedTrackList ProbeTrackList(const std::string& ixml)
{
    ProbedTrackList list;
    const std::size_t open = ixml.find("<TRACK_LIST>");
    const std::size_t close = ixml.find("</TRACK_LIST>");
    // A closing tag before the opening one counts as no list; it would also make close - open
    // below wrap.
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return list;
    }
    list.found = true;
    list.before = ixml.substr(0, open);
    // The NUL or space padding after the document is the chunk's, not the text's.
    list.after = WithoutPadding(ixml).substr(close);
    const std::string inside = ixml.substr(open, close - open);
    list.trackCount = ElementText(inside, "TRACK_COUNT");
    // The lazy *? stops at the nearest </TRACK>; a greedy match would take all tracks as one.
    // [\s\S] is there because a dot does not match line breaks.
    const std::regex track("<TRACK>[\\s\\S]*?</TRACK>");
    for (auto it = std::sregex_iterator(inside.begin(), inside.end(), track); it != std::sregex_iterator(); ++it) {
        ProbedTrack probed;
        probed.text = it->str();
        probed.channelIndex = ElementText(probed.text, "CHANNEL_INDEX");
        probed.interleaveIndex = ElementText(probed.text, "INTERLEAVE_INDEX");
        probed.name = ElementText(probed.text, "NAME");
        probed.function = ElementText(probed.text, "FUNCTION");
        list.tracks.push_back(probed);
    }
    return list;
}

std::string ElementValue(const std::string& ixml, const std::string& tag)
{
    return ElementText(ixml, tag);
}

std::string WithoutPadding(const std::string& ixml)
{
    // The length 2 keeps the NUL in the set, since a plain literal would end at it. For an empty
    // or all-padding text the search gives npos, and npos + 1 wraps to 0, so the result is empty.
    return ixml.substr(0, ixml.find_last_not_of(std::string(" \0", 2)) + 1);
}

std::string WithoutFileSetValues(const std::string& ixml)
{
    static const std::regex values("<(FILE_UID|TOTAL_FILES|FILE_SET_INDEX|CURRENT_FILENAME)>[^<]*</");
    return std::regex_replace(ixml, values, "<$1>*</");
}

std::vector<std::string> IxmlChunksOf(const std::vector<uint8_t>& file)
{
    std::vector<std::string> bodies;
    // The walk starts after the RIFF ID, the size and the form type, 4 bytes each.
    std::size_t position = 12;
    while (position + 8 <= file.size()) {
        const std::string id = TextAt(file, position, 4);
        const uint32_t size = LE32At(file, position + 4);
        if (id == "iXML") {
            bodies.push_back(TextAt(file, position + 8, size));
        }
        // An odd body is followed by a pad byte: size 5 moves on by 8 + 5 + 1 = 14.
        position += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
    return bodies;
}

std::string RecorderIxml(const std::vector<std::vector<std::string>>& tracks, const std::string& lineEnd)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + lineEnd + "<BWFXML>" + lineEnd;
    text += "\t<PROJECT>Harbour</PROJECT>" + lineEnd + "\t<SCENE>12A</SCENE>" + lineEnd + "\t<TAKE>3</TAKE>" + lineEnd;
    text += "\t<TRACK_LIST>" + lineEnd + "\t\t<TRACK_COUNT>" + std::to_string(tracks.size()) + "</TRACK_COUNT>" +
            lineEnd;
    // Each track must have at least three entries, as they are read without a check.
    for (const std::vector<std::string>& track : tracks) {
        text += "\t\t<TRACK>" + lineEnd;
        if (!track[0].empty()) text += "\t\t\t<CHANNEL_INDEX>" + track[0] + "</CHANNEL_INDEX>" + lineEnd;
        if (!track[1].empty()) text += "\t\t\t<INTERLEAVE_INDEX>" + track[1] + "</INTERLEAVE_INDEX>" + lineEnd;
        text += "\t\t\t<NAME>" + track[2] + "</NAME>" + lineEnd;
        text += "\t\t</TRACK>" + lineEnd;
    }
    text += "\t</TRACK_LIST>" + lineEnd + "</BWFXML>" + lineEnd;
    return text;
}

}  // namespace testsupport
