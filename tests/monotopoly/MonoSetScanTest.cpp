// Mono set discovery: which names make a set, the stem's letter case and order,
// and which channel files of a set exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "monotopoly/FindMonoStems.h"
#include "monotopoly/ProbeChannels.h"
#include "tests/platform/FolderFiles.h"
#include "tests/support/CaseName.h"

namespace {

// Makes each name as an empty file, or as a folder when it ends in "/".
void MakeEntries(const testsupport::TempFolder& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        if (!name.empty() && name.back() == '/') {
            folder.MakeFolder(name.substr(0, name.size() - 1));
        } else {
            PutFile(folder, name);
        }
    }
}

// A case's folder entries in one line, where the test shows it and in its name.
void PrintEntries(const std::vector<std::string>& entries, std::ostream* out)
{
    for (const std::string& entry : entries) *out << entry << ' ';
}

struct StemCase {
    std::vector<std::string> entries;
    std::set<std::string> stems;
};

void PrintTo(const StemCase& c, std::ostream* out)
{
    PrintEntries(c.entries, out);
}

class StemsOfFolder : public testing::TestWithParam<StemCase> {};

TEST_P(StemsOfFolder, OffersExactlyTheseStems)
{
    testsupport::TempFolder folder;
    MakeEntries(folder, GetParam().entries);
    std::vector<std::string> found = FindMonoStems(folder.Path().c_str());
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), GetParam().stems);
    EXPECT_EQ(found.size(), GetParam().stems.size()) << "a stem is listed twice";
}

INSTANTIATE_TEST_SUITE_P(
    NameRules, StemsOfFolder,
    testing::Values(StemCase{{"take_1.wav", "take_2.wav", "take_8.wav"}, {"take"}},
                    // Channel digit followed by anything but a digit still counts.
                    StemCase{{"take_3b.wav"}, {"take"}}, StemCase{{"my_take_2.wav"}, {"my_take"}},
                    StemCase{{"my_take_12.wav"}, {}},
                    StemCase{{"take_0.wav", "take_9.wav", "take_03.wav", "take_10.wav"}, {}},
                    // A merged poly file beside its set, and a name ending in "_".
                    StemCase{{"take.wav", "take_.wav"}, {}}, StemCase{{"take_1b_2.wav"}, {"take_1b"}},
                    StemCase{{"take_1.wav.wav"}, {"take"}},
                    // The search ignores the extension's case; other extensions are not searched.
                    StemCase{{"take_1.WAV", "other_2.txt", "other_3.wave"}, {"take"}},
                    // Folders whose names match are taken like files.
                    StemCase{{"scene_4.wav/"}, {"scene"}},
                    // Only ASCII letters fold: U+00E8 and U+00C8 make two sets.
                    StemCase{{"Sz\xC3\xA8ne_1.wav", "SZ\xC3\x88NE_3.wav"}, {"Sz\xC3\xA8ne", "SZ\xC3\x88NE"}},
                    StemCase{{}, {}}),
    [](const testing::TestParamInfo<StemCase>& test) {
        return testsupport::CaseName(test.index, testing::PrintToString(test.param));
    });

TEST(FindMonoStems, SetsOfOneNameInAnyCaseAreOneStemInTheCaseListedFirst)
{
    testsupport::TempFolder folder;
    MakeEntries(folder, {"take_2.wav", "TAKE_3.wav", "Take_1.wav"});
    std::vector<std::string> stems = FindMonoStems(folder.Path().c_str());
    ASSERT_EQ(stems, std::vector<std::string>{"Take"});

    std::array<bool, 8> present = ProbeChannels(folder.Path().c_str(), stems[0].c_str());
    EXPECT_EQ(present, (std::array<bool, 8>{true, true, true, false, false, false, false, false}));
}

// By stem, not by the first file's name: "take_10_1.wav" lists before "take_1_1.wav", yet take_1
// comes before take_10.
TEST(FindMonoStems, StemsComeInListingOrder)
{
    testsupport::TempFolder folder;
    MakeEntries(folder,
                {"take_2_1.wav", "b_2.wav", "take_10_1.wav", "a_3.wav", "take_1_2.wav", "A_1.wav", "Take_1_1.wav"});
    EXPECT_EQ(FindMonoStems(folder.Path().c_str()),
              (std::vector<std::string>{"A", "b", "Take_1", "take_10", "take_2"}));
}

TEST(FindMonoStems, MissingFolderOffersNothing)
{
    testsupport::TempFolder folder;
    EXPECT_TRUE(FindMonoStems(folder.File("missing").c_str()).empty());
}

struct ProbeCase {
    std::vector<std::string> entries;
    std::array<bool, 8> present;
};

void PrintTo(const ProbeCase& c, std::ostream* out)
{
    PrintEntries(c.entries, out);
}

class ChannelsOfTake : public testing::TestWithParam<ProbeCase> {};

TEST_P(ChannelsOfTake, FlagsTheFilesThatExist)
{
    testsupport::TempFolder folder;
    MakeEntries(folder, GetParam().entries);
    EXPECT_EQ(ProbeChannels(folder.Path().c_str(), "take"), GetParam().present);
}

constexpr bool Y = true;
constexpr bool N = false;

INSTANTIATE_TEST_SUITE_P(
    Sets, ChannelsOfTake,
    testing::Values(ProbeCase{{"take_1.wav", "take_2.wav", "take_3.wav", "take_4.wav", "take_5.wav", "take_6.wav",
                               "take_7.wav", "take_8.wav"},
                              {Y, Y, Y, Y, Y, Y, Y, Y}},
                    ProbeCase{{"take_2.wav", "take_5.wav"}, {N, Y, N, N, Y, N, N, N}},
                    ProbeCase{{"take_1.wav", "take_3.wav", "take_8.wav"}, {Y, N, Y, N, N, N, N, Y}},
                    // The file system's case-blind match, as on the original volume.
                    ProbeCase{{"TAKE_2.WAV", "Take_7.Wav"}, {N, Y, N, N, N, N, Y, N}},
                    // Offered as a stem, but there is no take_3.wav.
                    ProbeCase{{"take_3b.wav", "take_9.wav", "take_12.wav", "other_1.wav"}, {N, N, N, N, N, N, N, N}},
                    ProbeCase{{}, {N, N, N, N, N, N, N, N}}),
    [](const testing::TestParamInfo<ProbeCase>& test) {
        return testsupport::CaseName(test.index, testing::PrintToString(test.param));
    });

TEST(ProbeChannels, StemTooLongForAPathFindsNothing)
{
    testsupport::TempFolder folder;
    std::string stem(300, 's');
    EXPECT_EQ(ProbeChannels(folder.Path().c_str(), stem.c_str()), (std::array<bool, 8>{}));
    EXPECT_EQ(ProbeChannels(nullptr, "take"), (std::array<bool, 8>{}));
}

}  // namespace
