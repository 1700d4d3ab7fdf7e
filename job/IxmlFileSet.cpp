// Rewrites the iXML file set elements of one output in place, and fits an edited text to its chunk.
#include "job/IxmlFileSet.h"

#include <algorithm>
#include <array>

#include "job/IxmlDocument.h"
#include "job/Md5.h"
#include "job/TextEdits.h"

namespace {

// Parses the text and gathers edits as spans of the original, applied together at the end, so no
// edit shifts the offsets of another. New UIDs are drawn from MD5 digests of the source's UID and
// a number, not from a random source, so the same input gives the same UID again. A separate step
// then pads an edited text back to the source's size where it fits.
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
// Tries of another UID where one is taken; past this the last try stands.
constexpr int kUidTries = 1000;

bool IsIn(std::string_view set, char c)
{
    return set.find(c) != std::string_view::npos;
}

bool IsAlphanumeric(char c)
{
    return IsIn(kDigits, c) || IsIn(kUpper, c) || IsIn(kLower, c);
}

// Bytes drawn from seed: MD5 of seed and a block counter, as many blocks as count needs.
std::string DrawnBytes(const std::string& seed, std::size_t count)
{
    std::string bytes;
    // Each digest gives 16 bytes, so a UID of 36 characters takes three blocks; the surplus stays
    // on the string.
    for (uint32_t block = 0; bytes.size() < count; ++block) {
        CMd5 md5;
        md5.Update(seed.data(), seed.size());
        const uint8_t counter[4] = {static_cast<uint8_t>(block), static_cast<uint8_t>(block >> 8),
                                    static_cast<uint8_t>(block >> 16), static_cast<uint8_t>(block >> 24)};
        md5.Update(counter, sizeof counter);
        const std::array<uint8_t, 16> digest = md5.Finish();
        bytes.append(digest.begin(), digest.end());
    }
    return bytes;
}

std::string Escaped(std::string_view value)
{
    std::string out;
    for (const char c : value) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

void ReplaceContent(const IxmlElement* element, const std::string& value, std::vector<TextEdit>* edits)
{
    // An empty-element tag has no content between tags to replace, so it is left alone, like a
    // missing element.
    if (element != nullptr && element->contentStart != element->end) {
        edits->push_back({element->contentStart, element->contentEnd, Escaped(value)});
    }
}

}  // namespace

std::string SetFileUid(std::string_view sourceUid, int number, const std::vector<std::string>& taken)
{
    std::string alphabet;
    // Only the kinds found in the source enter: AB12-7 draws from 36 digits and capitals, and its
    // hyphen stays where it is.
    for (const std::string_view kind : {kDigits, kUpper, kLower}) {
        if (std::any_of(sourceUid.begin(), sourceUid.end(), [&](char c) { return IsIn(kind, c); })) {
            alphabet += kind;
        }
    }
    if (alphabet.empty()) {
        return std::string(sourceUid);
    }
    std::string uid;
    for (int attempt = 0; attempt < kUidTries; ++attempt) {
        // The attempt is part of the seed, so a draw that is refused below is followed by one from
        // another seed.
        const std::string seed = std::string(sourceUid) + "/" + std::to_string(number) + "/" + std::to_string(attempt);
        const std::string drawn = DrawnBytes(seed, sourceUid.size());
        uid = sourceUid;
        for (std::size_t k = 0; k < uid.size(); ++k) {
            if (IsAlphanumeric(uid[k])) {
                // The cast keeps a byte above 127 from becoming a wrong index. Byte 200 with 36
                // characters gives 200 % 36 = 20, the letter K.
                uid[k] = alphabet[static_cast<uint8_t>(drawn[k]) % alphabet.size()];
            }
        }
        if (uid != sourceUid && std::find(taken.begin(), taken.end(), uid) == taken.end()) {
            break;
        }
    }
    return uid;
}

std::string MonoFileUid(std::string_view sourceUid, int channel)
{
    std::vector<std::string> taken = {std::string(sourceUid)};
    // Redraws the UIDs of the channels before this one in order, so channel 3 avoids the source's
    // UID and those of 1 and 2 without any list being passed in.
    for (int number = 1; number < channel; ++number) {
        taken.push_back(SetFileUid(sourceUid, number, taken));
    }
    return SetFileUid(sourceUid, channel, taken);
}

std::string FileSetIndexText(std::string_view sourceIndex, int number)
{
    // all_of is true for an empty range, hence the test for empty.
    const bool upper = !sourceIndex.empty() &&
                       std::all_of(sourceIndex.begin(), sourceIndex.end(), [](char c) { return IsIn(kUpper, c); });
    const bool lower = !sourceIndex.empty() &&
                       std::all_of(sourceIndex.begin(), sourceIndex.end(), [](char c) { return IsIn(kLower, c); });
    if (upper || lower) {
        // Spreadsheet columns: A .. Z, AA, AB, ...
        const std::string_view letters = upper ? kUpper : kLower;
        std::string text;
        // There is no zero digit, hence the - 1: 28 gives B and leaves 27 / 26 = 1, which gives A
        // in front, so AB.
        for (int rest = number; rest > 0; rest = (rest - 1) / 26) {
            text.insert(text.begin(), letters[static_cast<std::size_t>((rest - 1) % 26)]);
        }
        return text;
    }
    std::string text = std::to_string(number);
    const bool digits = std::all_of(sourceIndex.begin(), sourceIndex.end(), [](char c) { return IsIn(kDigits, c); });
    // Leading zeros keep the source's width: 001 makes 12 into 012; a longer number is not cut.
    if (digits && text.size() < sourceIndex.size()) {
        text.insert(0, sourceIndex.size() - text.size(), '0');
    }
    return text;
}

std::string IxmlFileUid(std::string_view text)
{
    IxmlElement root;
    return ParseIxml(text, &root) ? IxmlChildValue(text, root, "FILE_UID") : "";
}

bool EditIxmlFileSet(std::string_view text, const IxmlFileSetPlace& place, std::string* edited)
{
    IxmlElement root;
    if (!ParseIxml(text, &root)) {
        return false;
    }
    std::vector<TextEdit> edits;
    const IxmlElement* fileUid = root.Child("FILE_UID");
    if (!place.fileUid.empty()) {
        ReplaceContent(fileUid, place.fileUid, &edits);
    }
    if (const IxmlElement* set = root.Child("FILE_SET"); set != nullptr && set->contentStart != set->end) {
        ReplaceContent(set->Child("TOTAL_FILES"), std::to_string(place.totalFiles), &edits);
        if (const IxmlElement* index = set->Child("FILE_SET_INDEX")) {
            ReplaceContent(index, FileSetIndexText(IxmlValue(text, *index), place.number), &edits);
        }
        // Read from the unedited text, so the family gets the source's UID even when FILE_UID
        // itself is being replaced.
        const std::string sourceUid = fileUid != nullptr ? IxmlValue(text, *fileUid) : "";
        if (set->Child("FAMILY_UID") == nullptr && !sourceUid.empty()) {
            // The take's files share one family: the source's own UID names it.
            const std::string family = "<FAMILY_UID>" + Escaped(sourceUid) + "</FAMILY_UID>";
            edits.push_back({set->contentStart, set->contentStart, ElementAtIndent(text, *set, family)});
        }
    }
    if (const IxmlElement* history = root.Child("HISTORY")) {
        ReplaceContent(history->Child("CURRENT_FILENAME"), place.fileName, &edits);
    }
    // edited stays untouched here, as it does for a text that does not parse.
    if (edits.empty()) {
        return false;
    }
    *edited = ApplyTextEdits(text, std::move(edits));
    return true;
}

std::string FittedIxmlBody(std::string_view source, std::string text)
{
    // What follows the document's last tag is the source's padding.
    const std::size_t lastTag = source.rfind('>');
    const std::string_view padding = lastTag == std::string_view::npos ? "" : source.substr(lastTag + 1);
    const char fill = padding.find('\0') != std::string_view::npos ? '\0' : ' ';
    // The edited text's own padding (the source's, carried through the edits) goes first.
    const std::size_t textEnd = text.rfind('>');
    if (textEnd != std::string::npos) {
        // The length 2 is needed to get the NUL into the set. Line ends are not in it, so one
        // behind the last tag stays.
        const std::size_t kept = text.find_last_not_of(std::string(" \0", 2));
        text.resize(std::max(textEnd, kept) + 1);
    }
    const std::size_t sourceSize = source.size() + (source.size() & 1u);
    // Even sizes need no pad byte. A source of 1001 gives 1002: a text of 990 is filled up to
    // that, one of 1005 grows to 1006.
    const std::size_t size = text.size() <= sourceSize ? sourceSize : text.size() + (text.size() & 1u);
    text.resize(size, fill);
    return text;
}
