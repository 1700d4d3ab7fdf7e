// Sorts a folder's channel files into recorder sets by the suffix after the last "_" of their names.
#include "monotopoly/RecorderSets.h"

#include <algorithm>
#include <cctype>

#include "job/JobTexts.h"
#include "monotopoly/MergeSources.h"
#include "platform/CodePage.h"
#include "platform/Find.h"

namespace {

// Groups the .wav names of one folder into sets whose members each hold a channel place, and
// leaves notes on names that end up in no set. FindRecorderSets parses each name, collects those
// with a channel suffix by stem, and lets Gather turn each group into a set or into notes. Names
// without a suffix come last, since they can only be attached to sets that already exist. Stems
// are matched without regard to case.
enum class Scheme { None, Number, Letter, Track };

// One parsed file name. A place below 1 goes with a problem text, except under Scheme::None, where
// the place stays 0 and means nothing.
struct Named {
    std::string stem;
    std::string name;
    Scheme scheme = Scheme::None;
    int place = 0;
    std::string problem;  // why a name with a suffix gives no place, else ""
};

// Empty text is refused, so "Take_.wav" counts as a name without a channel suffix.
bool AllDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The place that digits give: 0 for zero, -1 past what a fmt chunk can name.
int PlaceOf(const std::string& digits)
{
    // Leading zeros do not count, so "007" gives 7 and "000" gives 0.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return 0;
    }
    // The length is tested before the conversion because std::stoi throws on a number too large
    // for an int.
    if (digits.size() - first > 5) {
        return -1;
    }
    const int place = std::stoi(digits.substr(first));
    return place > kMostMergedChannels ? -1 : place;
}

Named Parse(const std::string& name)
{
    Named named;
    named.name = name;
    const std::string base = name.substr(0, name.size() - 4);  // the "*.wav" search found it
    const std::size_t underscore = base.rfind('_');
    if (underscore == std::string::npos) {
        named.stem = base;
        return named;
    }
    named.stem = base.substr(0, underscore);
    const std::string suffix = base.substr(underscore + 1);
    // At least one digit must follow the two letters: "TR12" gives place 12, while a bare "TR" is
    // no channel suffix.
    const bool track = suffix.size() > 2 && (suffix[0] == 'T' || suffix[0] == 't') &&
                       (suffix[1] == 'R' || suffix[1] == 'r') && AllDigits(suffix.substr(2));
    if (AllDigits(suffix) || track) {
        named.scheme = track ? Scheme::Track : Scheme::Number;
        named.place = PlaceOf(track ? suffix.substr(2) : suffix);
        if (named.place == 0) {
            named.problem = set_text::kPlaceZero;
        } else if (named.place < 0) {
            named.problem = set_text::kPlaceTooHigh;
        }
    } else if (suffix.size() == 1 && std::isalpha(static_cast<unsigned char>(suffix[0])) != 0) {
        named.scheme = Scheme::Letter;
        // Letters carry on after the digit 9: A or a gives 10, B gives 11 and Z gives 35.
        named.place = 10 + (std::toupper(static_cast<unsigned char>(suffix[0])) - 'A');
    }
    if (named.scheme == Scheme::None) {
        named.stem = base;  // no channel suffix: the whole name, as a poly file's stem
    }
    return named;
}

bool SameStem(const std::string& a, const std::string& b)
{
    return platform::CompareNoCase(a.c_str(), b.c_str()) == 0;
}

// The set of one stem's channel names, or the notes that say why it is none.
void Gather(const std::vector<Named>& names, FolderSets* sets)
{
    RecorderSet set;
    set.stem = names.front().stem;
    bool numbers = false;
    bool tracks = false;
    bool nine = false;
    // The flags cover every name of the group, including those set aside below, and must be
    // complete before the next loop, where a letter counts as a channel only if a number suffix
    // gives place 9.
    for (const Named& named : names) {
        numbers = numbers || named.scheme == Scheme::Number;
        tracks = tracks || named.scheme == Scheme::Track;
        nine = nine || (named.scheme == Scheme::Number && named.place == 9);
    }
    std::vector<SetMember> members;
    for (const Named& named : names) {
        if (!named.problem.empty()) {
            sets->notes.push_back({set.stem, {named.name}, named.problem, false});
        } else if (named.scheme == Scheme::Letter && !nine) {
            sets->notes.push_back({set.stem, {named.name}, set_text::kLetterWithoutNine, false});
        } else {
            members.push_back({named.place, named.name});
        }
    }
    if (members.empty()) {
        return;
    }
    // Holds the accepted members only; names set aside above already have notes of their own.
    std::vector<std::string> all;
    for (const SetMember& member : members) {
        all.push_back(member.name);
    }
    if (numbers && tracks) {
        sets->notes.push_back({set.stem, all, set_text::kMixedSchemes, true});
        return;
    }
    std::stable_sort(members.begin(), members.end(),
                     [](const SetMember& a, const SetMember& b) { return a.place < b.place; });
    // After the sort, equal places stand side by side, so comparing neighbours finds them.
    // Take_1.wav and Take_01.wav both give place 1, and that clash drops the whole set. Only the
    // lowest clashing place is noted.
    for (std::size_t k = 1; k < members.size(); ++k) {
        if (members[k].place != members[k - 1].place) {
            continue;
        }
        std::vector<std::string> same;
        for (const SetMember& member : members) {
            if (member.place == members[k].place) {
                same.push_back(member.name);
            }
        }
        sets->notes.push_back({set.stem, same, set_text::OnePlaceTwice(members[k].place), true});
        return;
    }
    set.members = std::move(members);
    sets->sets.push_back(std::move(set));
}

}  // namespace

FolderSets FindRecorderSets(const char* folder)
{
    std::vector<Named> channels;
    std::vector<Named> plain;
    platform::ForEachEntry(folder, "*.wav", [&](const platform::FindData& entry) {
        if (entry.isDirectory == 0) {
            Named named = Parse(entry.name);
            (named.scheme == Scheme::None ? plain : channels).push_back(std::move(named));
        }
        return true;
    });
    // The stems in listing order, each with its names in the order the folder lists them.
    std::vector<std::vector<Named>> stems;
    // The first name listed decides how the stem is spelled: Take_1.wav followed by TAKE_2.wav
    // makes one group with the stem "Take".
    for (Named& named : channels) {
        auto same = std::find_if(stems.begin(), stems.end(), [&](const std::vector<Named>& group) {
            return SameStem(group.front().stem, named.stem);
        });
        if (same == stems.end()) {
            stems.push_back({std::move(named)});
        } else {
            same->push_back(std::move(named));
        }
    }
    std::stable_sort(stems.begin(), stems.end(), [](const std::vector<Named>& a, const std::vector<Named>& b) {
        return platform::CompareListingOrder(a.front().stem.c_str(), b.front().stem.c_str()) < 0;
    });
    FolderSets sets;
    for (const std::vector<Named>& group : stems) {
        Gather(group, &sets);
    }
    // Runs after Gather has built the sets. Take.wav becomes the polyName of the set "Take"; if
    // that group was refused, the file gets a note like any other name without a suffix.
    for (const Named& named : plain) {
        auto set = std::find_if(sets.sets.begin(), sets.sets.end(),
                                [&](const RecorderSet& found) { return SameStem(found.stem, named.stem); });
        if (set != sets.sets.end()) {
            set->polyName = named.name;
        } else {
            sets.notes.push_back({"", {named.name}, set_text::kNoChannelSuffix, false});
        }
    }
    return sets;
}

// The pointer leads into sets, so it holds only while that object lives and its list is unchanged.
// A stem without a set gives nullptr.
const RecorderSet* FindSet(const FolderSets& sets, const std::string& stem)
{
    for (const RecorderSet& set : sets.sets) {
        if (SameStem(set.stem, stem)) {
            return &set;
        }
    }
    return nullptr;
}
