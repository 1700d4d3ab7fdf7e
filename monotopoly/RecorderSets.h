// The mono sets of a folder as production recorders name them, for the command line: "<stem>_<n>"
// of any width and padding, "<stem>_Tr<n>", and the letter tracks after "_9" ("_A" is 10).
#pragma once

#include <string>
#include <vector>

struct SetMember {
    int place = 0;  // the channel number the name gives
    std::string name;  // the file's name in the folder
};

struct RecorderSet {
    std::string stem;  // in the letter case of the set's first file the folder lists
    std::vector<SetMember> members;  // by place
    std::string polyName;  // a poly file "<stem>.wav" of the folder, else ""
};

// Files that are no set's member: skipped ones (one name each) and the files of a stem whose
// names do not make one set (every file of the conflict), each with the reason.
struct SetNote {
    std::string stem;  // the stem the names would have, "" for a name without one
    std::vector<std::string> names;
    std::string reason;
    bool conflict = false;
};

struct FolderSets {
    std::vector<RecorderSet> sets;  // by stem, in listing order
    std::vector<SetNote> notes;
};

// The sets of folder's "*.wav" files. Stems that differ only in ASCII case are one stem. A set's
// files share one scheme; two names for one place, or "_<n>" beside "_Tr<n>", are a conflict
// and no set is made of that stem. A missing or unreadable folder gives nothing.
FolderSets FindRecorderSets(const char* folder);

// The set of stem (compared without regard to ASCII case), or nullptr.
const RecorderSet* FindSet(const FolderSets& sets, const std::string& stem);
