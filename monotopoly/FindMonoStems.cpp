// FindMonoStems: which "*.wav" names of a folder are channel files, and of which stem.
#include "monotopoly/FindMonoStems.h"

#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/Find.h"
#include "platform/Path.h"

namespace {

// The text behind the underscore must begin with one of "12345678", and the
// number its leading digits make must lie in 1..8: "3b" is channel 3, while
// "03", "10" and "" are no channel.
bool IsChannelSuffix(const char* rest)
{
    if (rest[0] == '\0' || std::strchr("12345678", rest[0]) == nullptr) {
        return false;
    }
    return !(rest[1] >= '0' && rest[1] <= '9');
}

// The stem of a channel file's name, or false when the name is none.
bool StemOf(const char* name, char* stem)
{
    char work[platform::kMaxPath + 1];
    if (!platform::CopyPath(work, name)) {
        return false;
    }
    if (char* dot = platform::LastChar(work, '.')) {
        *dot = '\0';
    }
    const char* underscore = platform::LastChar(work, '_');
    if (underscore == nullptr || !IsChannelSuffix(underscore + 1)) {
        return false;
    }
    // The whole name cut at its last "_", extension and all; a "*.wav" name
    // has no "_" in its extension, so this is the underscore just tested.
    platform::CopyPath(stem, name);
    *platform::LastChar(stem, '_') = '\0';
    return true;
}

bool HasStemAlready(const std::vector<std::string>& stems, const char* stem)
{
    for (const std::string& known : stems) {
        if (platform::CompareNoCase(known.c_str(), stem) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> FindMonoStems(const char* folder)
{
    std::vector<std::string> stems;
    platform::ForEachEntry(folder, "*.wav", [&](const platform::FindData& entry) {
        char stem[platform::kMaxPath + 1];
        if (StemOf(entry.name, stem) && !HasStemAlready(stems, stem)) {
            stems.emplace_back(stem);
        }
        return true;
    });
    // The listing gives each set's first file in order of the names, which is not the order of
    // the stems ("take_10_1" lists before "take_1_1"); the set list goes by stem.
    std::stable_sort(stems.begin(), stems.end(), [](const std::string& a, const std::string& b) {
        return platform::CompareListingOrder(a.c_str(), b.c_str()) < 0;
    });
    return stems;
}
