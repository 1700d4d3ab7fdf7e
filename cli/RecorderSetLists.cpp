// Lists recorder sets and finds the channel files that merge takes, by scheme or by list.
#include "cli/RecorderSetLists.h"

#include <cstdio>
#include <cstring>

#include "cli/EscapedText.h"
#include "monotopoly/RecorderSets.h"
#include "platform/CodePage.h"

namespace {

// Turns one folder search into either a printed listing or the channel list for a merge. Both
// paths start from FindRecorderSets and share PrintNote, so a conflict reads the same in each. Set
// lines go to standard output and notes to standard error, which keeps the listing usable in a
// pipe. Names are escaped for printing, but go into the merge paths as they are.
std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + EscapedText(name);
    }
    return text;
}

void PrintNote(const SetNote& note)
{
    if (note.conflict) {
        std::fprintf(stderr, "%s: no set, %s: %s.\n", EscapedText(note.stem).c_str(), note.reason.c_str(),
                     Joined(note.names).c_str());
    } else {
        std::fprintf(stderr, "%s: skipped, %s.\n", Joined(note.names).c_str(), note.reason.c_str());
    }
}

}  // namespace

void PrintRecorderSets(const char* folder)
{
    const FolderSets found = FindRecorderSets(folder);
    for (const RecorderSet& set : found.sets) {
        std::string places;
        for (const SetMember& member : set.members) {
            places += (places.empty() ? "" : ",") + std::to_string(member.place);
        }
        std::printf("%s\t%s\n", EscapedText(set.stem).c_str(), places.c_str());
    }
    // Flushed before the notes, so that the sets come first when both streams go to one place.
    std::fflush(stdout);
    for (const RecorderSet& set : found.sets) {
        if (!set.polyName.empty()) {
            std::fprintf(stderr, "%s: the poly file %s is in the folder too.\n", EscapedText(set.stem).c_str(),
                         EscapedText(set.polyName).c_str());
        }
    }
    for (const SetNote& note : found.notes) {
        PrintNote(note);
    }
}

int ChannelFilesOfStem(const char* folder, const std::string& stem, std::vector<MergeChannel>* channels)
{
    const FolderSets found = FindRecorderSets(folder);
    bool conflict = false;
    for (const SetNote& note : found.notes) {
        // Case is ignored, so a conflict under a stem that differs only in case also ends the
        // search with 0.
        if (platform::CompareNoCase(note.stem.c_str(), stem.c_str()) == 0) {
            PrintNote(note);
            conflict = conflict || note.conflict;
        }
    }
    if (conflict) {
        return 0;
    }
    if (const RecorderSet* set = FindSet(found, stem)) {
        // Adds the slash only where it is missing: "takes" and "takes/" both give "takes/".
        const std::string prefix = std::string(folder) +
                                   (*folder != '\0' && folder[std::strlen(folder) - 1] == '/' ? "" : "/");
        for (const SetMember& member : set->members) {
            channels->push_back({member.place, prefix + member.name});
        }
    }
    return 1;
}

std::vector<MergeChannel> ChannelFilesOfList(const std::vector<std::string>& files)
{
    std::vector<MergeChannel> channels;
    for (const std::string& file : files) {
        // The size before the push gives the place: the first file gets 1, the second 2.
        channels.push_back({static_cast<int>(channels.size()) + 1, file});
    }
    return channels;
}
