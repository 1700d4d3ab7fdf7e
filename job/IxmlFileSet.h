// The iXML file set of an output: its own FILE_UID, its place and count in FILE_SET, FAMILY_UID, its file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where one output stands in the set that a job writes.
struct IxmlFileSetPlace {
    int number = 1;  // 1-based: a mono file's channel number, 1 for a merged file
    int totalFiles = 1;  // the files that the job writes for its source
    std::string fileName;  // the output's own name
    std::string fileUid;  // the output's FILE_UID (SetFileUid); "" leaves the source's
};

// The FILE_UID of output number: made from sourceUid and number alone, so a run gives the same
// bytes each time; as long as sourceUid, each of its digits and letters replaced by one of the
// kinds sourceUid uses (digits, upper-case, lower-case letters), every other character kept.
// Differs from every UID in taken where the kinds leave room. "" for an empty sourceUid.
std::string SetFileUid(std::string_view sourceUid, int number, const std::vector<std::string>& taken);

// The FILE_UID of the mono file of channel of a source whose FILE_UID is sourceUid: SetFileUid
// of each channel up to it, each taken apart from the source's and those before it.
std::string MonoFileUid(std::string_view sourceUid, int channel);

// number in the style of the source's FILE_SET_INDEX: letters (A, B, ..., Z, AA) where it is a
// letter, in its case; digits padded with zeros to its width where it is digits ("01").
std::string FileSetIndexText(std::string_view sourceIndex, int number);

// The iXML's FILE_UID value, "" when it has none or does not parse.
std::string IxmlFileUid(std::string_view text);

// The edits of text for the output at place: FILE_UID, FILE_SET's TOTAL_FILES and
// FILE_SET_INDEX, HISTORY's CURRENT_FILENAME where each element exists, and FAMILY_UID added to
// FILE_SET with the source's FILE_UID where the set has none. Every other byte stays. false,
// edited untouched, when the text does not parse or has none of these elements.
bool EditIxmlFileSet(std::string_view text, const IxmlFileSetPlace& place, std::string* edited);

// The chunk body for an edited iXML text whose source body was source: padded to the source's
// size (rounded up to even) where the text is shorter, so the chunks after it stay where they
// were, else to an even size; with NUL bytes where the source pads with them, else spaces.
std::string FittedIxmlBody(std::string_view source, std::string text);
