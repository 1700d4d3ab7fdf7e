// Directory search: wildcards without regard to case, exact names, the root.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Find.h"
#include "platform/NameMatch.h"
#include "tests/platform/FolderFiles.h"

namespace {

// Holds its own copy of the name, since a search reuses one FindData for entry after entry. The
// defaulted comparison lets whole result vectors be checked in one EXPECT_EQ.
struct Entry {
    std::string name;
    int isDirectory;
    uint64_t size;
    int isHidden;
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. A folder
// prints as "Music/ 0", a hidden empty file as ".hidden.wav 0 hidden".
void PrintTo(const Entry& e, std::ostream* os)
{
    *os << e.name << (e.isDirectory ? "/" : "") << " " << e.size << (e.isHidden ? " hidden" : "");
}

std::vector<Entry> Search(const std::string& pattern)
{
    std::vector<Entry> found;
    platform::FindData data;
    platform::FindHandle search = platform::FindFirst(pattern.c_str(), &data);
    // nullptr means that nothing matched, so there is no entry to read and no handle to close.
    if (search == nullptr) {
        return found;
    }
    // FindFirst has already filled data with the first match, so the loop stores before it
    // advances; a while loop on FindNext would lose that entry.
    do {
        found.push_back({data.name, data.isDirectory, data.size, data.isHidden});
    } while (platform::FindNext(search, &data));
    platform::FindClose(search);
    return found;
}

// Keeps the order of the entries, which the listing-order tests depend on.
std::vector<std::string> Names(const std::vector<Entry>& entries)
{
    std::vector<std::string> names;
    for (const Entry& e : entries) {
        names.push_back(e.name);
    }
    return names;
}

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    // Plain byte order, in which upper-case ASCII letters come before lower-case ones. This
    // differs from the order a search delivers.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(NameMatch, WildcardsIgnoreAsciiCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        int matches;
    };
    // "*_*_*.wav" needs two underscores: my_take_2.wav has them, take_2.wav has one. "?" takes
    // exactly one character, so take_?.wav refuses both take_12.wav and take_.wav. In the last two
    // rows the bytes C3 A8 and C3 88 are the two cases of one letter, and they don't match because
    // folding stops at ASCII.
    const std::vector<Case> cases = {
        {"*.wav", "take.wav", 1},
        {"*.wav", "Take.Wav", 1},
        {"*.wav", "TAKE.WAV", 1},
        {"*.wav", ".wav", 1},
        {"*.wav", "take.wave", 0},
        {"*.wav", "take.wav.bak", 0},
        {"*.wav", "takewav", 0},
        {"*.wav", "a.wav.wav", 1},
        {"take_?.wav", "TAKE_1.WAV", 1},
        {"take_?.wav", "take_12.wav", 0},
        {"take_?.wav", "take_.wav", 0},
        {"*_*_*.wav", "my_take_2.wav", 1},
        {"*_*_*.wav", "take_2.wav", 0},
        // "*.*" matches every name, also those without a dot, like the classic API.
        {"*.*", "Music", 1},
        {"*.*", ".", 1},
        {"*.*", "..", 1},
        {"*.*", "a.b.c", 1},
        {"take.*", "take", 1},
        {"take.*", "takes", 0},
        {"*", "", 1},
        {"?", "", 0},
        // Bytes of UTF-8 names are compared as they are.
        {"*\xC3\xA8*.wav", "Sz\xC3\xA8ne.WAV", 1},
        {"*\xC3\xA8*.wav", "Sz\xC3\x88ne.wav", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::MatchWildcard(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
    }
}

TEST(NameMatch, ManyStarsDoNotBlowUp)
{
    // The name has no x, so the match must fail, and a matcher that tried every split of 200
    // characters among 100 stars would practically never finish. The test passes by returning at
    // all.
    std::string pattern(100, '*');
    pattern += "x";
    std::string name(200, 'a');
    EXPECT_EQ(platform::MatchWildcard(pattern.c_str(), name.c_str()), 0);
}

class FindInFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // The sizes 5, 0 and 1500 let a search show that it reports each file's own size. The
        // folder x.wav is there because a pattern matches names whatever kind of entry they belong
        // to.
        PutFile(m_scratch, "Take.Wav", "12345");
        PutFile(m_scratch, "b.WAV");
        PutFile(m_scratch, "c.wav", std::string(1500, 'c'));
        PutFile(m_scratch, "notes.txt");
        PutFile(m_scratch, ".hidden.wav");
        m_scratch.MakeFolder("x.wav");
        m_scratch.MakeFolder("Music");
    }
    testsupport::TempFolder m_scratch;
};

TEST_F(FindInFolder, WavPatternFindsFilesAndFoldersOfAnyCase)
{
    std::vector<Entry> found = Search(m_scratch.File("*.wav"));
    // Sorted by bytes so that this test checks the fields and not the order: '.' comes first, then
    // 'T', then the lower-case names. The folder is expected with size 0, whatever the file system
    // says about it.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    EXPECT_EQ(found, (std::vector<Entry>{{".hidden.wav", 0, 0, 1},
                                         {"Take.Wav", 0, 5, 0},
                                         {"b.WAV", 0, 0, 0},
                                         {"c.wav", 0, 1500, 0},
                                         {"x.wav", 1, 0, 0}}));
}

TEST_F(FindInFolder, EntriesComeInListingOrder)
{
    // Left unsorted on purpose. With letters folded, Take.Wav belongs between c.wav and x.wav; by
    // plain bytes it would come before b.WAV.
    EXPECT_EQ(Names(Search(m_scratch.File("*.wav"))),
              (std::vector<std::string>{".hidden.wav", "b.WAV", "c.wav", "Take.Wav", "x.wav"}));
}

// Made in an order that readdir would keep on a fresh folder; the listing orders them by their
// bytes with ASCII letters lower-cased, and names equal that way by their bytes.
TEST(FindListing, NamesComeFoldedWhateverOrderTheyWereMadeIn)
{
    testsupport::TempFolder scratch;
    // Each neighbouring pair fixes a detail. '.' is below '0', so take_1.wav precedes take_10.wav;
    // digits aren't read as numbers, so take_10.wav precedes take_2.wav. '_' lies below 'a' but
    // above 'A', so take_A.wav before TAKEa.wav holds just when folding goes to lower case. The
    // byte E9 sorts after the letters, which needs an unsigned comparison.
    const std::vector<std::string> expected = {"a.wav",       "B.wav",        "b.wav",      "take_1.wav",
                                               "take_10.wav", "Take_2.wav",   "take_2.wav", "take_A.wav",
                                               "TAKEa.wav",   "take\xe9.wav", "zz.wav"};
    for (const char* name : {"zz.wav", "take_2.wav", "b.wav", "take\xe9.wav", "take_10.wav", "TAKEa.wav", "a.wav",
                             "Take_2.wav", "take_A.wav", "B.wav", "take_1.wav"}) {
        PutFile(scratch, name);
    }
    EXPECT_EQ(Names(Search(scratch.File("*.wav"))), expected);
    // Here the shorter name is a prefix of the longer one and comes first.
    EXPECT_LT(platform::CompareListingOrder("take_1", "take_10"), 0);
    EXPECT_LT(platform::CompareListingOrder("take_10", "take_2"), 0);
    // Equal once folded, so the raw bytes decide: 'T' is below 't'. Without this step the order of
    // such names would be left open.
    EXPECT_LT(platform::CompareListingOrder("Take", "take"), 0);
    EXPECT_EQ(platform::CompareListingOrder("take", "take"), 0);
}

TEST_F(FindInFolder, StarDotStarListsEverythingWithDotAndDotDot)
{
    // Sorted, so the test says which names appear and leaves their order to the listing tests.
    std::vector<std::string> all = Sorted(Names(Search(m_scratch.File("*.*"))));
    EXPECT_EQ(all, (std::vector<std::string>{".", "..", ".hidden.wav", "Music", "Take.Wav", "b.WAV", "c.wav",
                                             "notes.txt", "x.wav"}));
}

TEST_F(FindInFolder, ExactNameTakesTheEntryAsTheFileSystemHasIt)
{
    // Case-blind when no entry has the exact name; FindNext has nothing more.
    platform::FindData data;
    platform::FindHandle search = platform::FindFirst(m_scratch.File("TAKE.WAV").c_str(), &data);
    ASSERT_NE(search, nullptr);
    // The entry's own spelling comes back, not the one that was asked for.
    EXPECT_STREQ(data.name, "Take.Wav");
    EXPECT_EQ(data.size, 5u);
    EXPECT_EQ(platform::FindNext(search, &data), 0);
    platform::FindClose(search);

    EXPECT_EQ(Names(Search(m_scratch.File("music"))), std::vector<std::string>{"Music"});
    // A name without wildcards must match in full; a mere beginning of Take.Wav finds nothing.
    EXPECT_TRUE(Search(m_scratch.File("take.wa")).empty());
}

TEST_F(FindInFolder, ForEachEntryVisitsMatchesUntilToldToStop)
{
    std::vector<std::string> all;
    // The folder and the pattern are passed separately here. The visits must give the same names
    // in the same order as the FindFirst loop behind Search.
    EXPECT_EQ(platform::ForEachEntry(m_scratch.Path().c_str(), "*.WAV",
                                     [&](const platform::FindData& entry) {
                                         all.push_back(entry.name);
                                         return true;
                                     }),
              1);
    EXPECT_EQ(all, Names(Search(m_scratch.File("*.wav"))));

    int visits = 0;
    // The callback returns true at the first visit (1 < 2) and false at the second (2 < 2), so a
    // count of 2 shows that the entry which says stop is visited and none after it.
    platform::ForEachEntry(m_scratch.Path().c_str(), "*.*", [&](const platform::FindData&) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);

    // A folder that can't be listed gives 0, against 1 for the completed listing above.
    EXPECT_EQ(platform::ForEachEntry(m_scratch.File("missing").c_str(), "*.*",
                                     [](const platform::FindData&) { return true; }),
              0);
}

TEST(FindExact, ExactNameWinsOverAnEarlierCaseVariant)
{
    testsupport::TempFolder scratch;
    PutFile(scratch, "take.wav", "exact");
    PutFile(scratch, "TAKE.WAV", "upper");
    PutFile(scratch, "Take.wav", "mixed");
    // Both spellings are asked for, so whichever file the directory happens to list first, one of
    // the two searches has to pass over a case variant.
    EXPECT_EQ(Names(Search(scratch.File("TAKE.WAV"))), std::vector<std::string>{"TAKE.WAV"});
    EXPECT_EQ(Names(Search(scratch.File("take.wav"))), std::vector<std::string>{"take.wav"});
    // No exact entry: the first case-blind one in directory order.
    std::string first;
    // Directory order depends on the file system, so the expected name is worked out from the real
    // folder at run time. The sorted listing order would not do here, as the fallback takes the
    // first variant met.
    for (const std::string& name : DirectoryOrder(scratch.Path())) {
        if (first.empty() && (name == "take.wav" || name == "TAKE.WAV" || name == "Take.wav")) {
            first = name;
        }
    }
    EXPECT_EQ(Names(Search(scratch.File("tAKE.wav"))), std::vector<std::string>{first});
}

TEST(FindExact, FoldersAlongThePathAreNotCaseBlind)
{
    testsupport::TempFolder scratch;
    scratch.MakeFolder("Rec");
    PutFile(scratch, "Rec/take.wav");
    EXPECT_EQ(Search(scratch.File("Rec/take.wav")).size(), 1u);
    // Case-blindness covers the last component alone: "rec" is not taken for "Rec", either for an
    // exact name or for a wildcard.
    EXPECT_TRUE(Search(scratch.File("rec/take.wav")).empty());
    EXPECT_TRUE(Search(scratch.File("rec/*.wav")).empty());
    EXPECT_FALSE(platform::PathExists(scratch.File("REC/take.wav").c_str()));
}

TEST(FindRoot, RootFindsNothingButItsEntriesCanBeSearched)
{
    // "/" has an empty last component, so there is no name to look for, and PathExists answers 0
    // although the folder is there.
    EXPECT_TRUE(Search("/").empty());
    EXPECT_EQ(platform::PathExists("/"), 0);
    // An empty folder part is the root.
    std::vector<std::string> rootEntries = Names(Search("/*.*"));
    EXPECT_NE(std::find(rootEntries.begin(), rootEntries.end(), "tmp"), rootEntries.end());
    // The folder part before the single separator is empty and must be read as "/", not as the
    // current folder. The case-blind fallback works there as elsewhere.
    EXPECT_EQ(Names(Search("/TMP")), std::vector<std::string>{"tmp"});
}

TEST(FindMissing, NothingIsFoundWhereNothingIs)
{
    testsupport::TempFolder scratch;
    EXPECT_TRUE(Search(scratch.File("missing/*.wav")).empty());
    // This folder exists but is empty. "." and ".." are listed, yet they don't match *.wav, so the
    // search still finds nothing.
    EXPECT_TRUE(Search(scratch.File("*.wav")).empty());
    EXPECT_TRUE(Search(scratch.File("missing.wav")).empty());
    // A pattern ending in a separator names no entry.
    EXPECT_TRUE(Search(scratch.Path() + "/").empty());
    // A failed FindFirst returns nullptr, so stepping or closing without a check must be harmless.
    EXPECT_EQ(platform::FindNext(nullptr, nullptr), 0);
    platform::FindClose(nullptr);
}

TEST(PathExists, WildcardCharactersAreTakenAsPlainName)
{
    testsupport::TempFolder scratch;
    PutFile(scratch, "ab_1.wav");
    EXPECT_EQ(platform::PathExists(scratch.File("ab_1.wav").c_str()), 1);
    EXPECT_EQ(platform::PathExists(scratch.File("AB_1.WAV").c_str()), 1);
    // Read as a pattern, a*_1.wav would match ab_1.wav. The 0 shows that '*' is compared as an
    // ordinary character.
    EXPECT_EQ(platform::PathExists(scratch.File("a*_1.wav").c_str()), 0);
    EXPECT_EQ(platform::PathExists(scratch.File("ab_?.wav").c_str()), 0);
    PutFile(scratch, "a*_1.wav");
    // Now a file has the star in its own name, which Linux allows, and the same call finds it.
    EXPECT_EQ(platform::PathExists(scratch.File("a*_1.wav").c_str()), 1);
    EXPECT_EQ(platform::PathExists(scratch.Path().c_str()), 1);
}

TEST(FindLinks, LinkedFolderListsAsFolderAndDanglingLinkAsFile)
{
    testsupport::TempFolder scratch;
    scratch.MakeFolder("real");
    // A link to a folder takes its kind from the target, so a caller may descend into it.
    std::filesystem::create_directory_symlink(scratch.File("real"), scratch.File("linked.wav"));
    // The target is never created, so there is nothing to take a kind or size from; the entry is
    // still listed, as a file of size 0.
    std::filesystem::create_symlink(scratch.File("gone"), scratch.File("dangling.wav"));
    std::vector<Entry> found = Search(scratch.File("*.wav"));
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    EXPECT_EQ(found, (std::vector<Entry>{{"dangling.wav", 0, 0, 0}, {"linked.wav", 1, 0, 0}}));
}

}  // namespace
