// The file set texts of one output: its index in the source's style, its UID, and the fitted chunk body.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "job/IxmlFileSet.h"
#include "tests/support/CaseName.h"

namespace {

using testsupport::PrintTo;

// Checks the texts that tie the files of one set together. FileSetIndexText writes a file's number
// in the style of the source's index, SetFileUid and MonoFileUid derive a new UID from the
// source's, and FittedIxmlBody pads an edited text to a chunk size. The index and the fitting run
// as tables of cases, each case giving the inputs and the exact text expected. The UID tests check
// properties instead, such as length, character kinds and distinctness, so they do not fix the
// derived values.
struct IndexCase {
    const char* name;
    const char* source;
    int number;
    const char* text;
};

class FileSetIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(FileSetIndex, FollowsTheSourcesStyle)
{
    const IndexCase& c = GetParam();
    EXPECT_EQ(FileSetIndexText(c.source, c.number), c.text);
}

// The source gives the style, not a starting point: "C" with number 26 is "Z", and "3" with number
// 1 is "1". Letters go on after Z with AA, and "01" sets a width of two digits, so 5 becomes "05".
INSTANTIATE_TEST_SUITE_P(Styles, FileSetIndex,
                         testing::Values(IndexCase{"Letter", "A", 2, "B"}, IndexCase{"LetterZ", "C", 26, "Z"},
                                         IndexCase{"LetterPastZ", "A", 27, "AA"}, IndexCase{"LowerCase", "a", 3, "c"},
                                         IndexCase{"Digit", "3", 1, "1"}, IndexCase{"ZeroPadded", "01", 5, "05"},
                                         IndexCase{"ZeroPaddedWider", "01", 12, "12"}, IndexCase{"Empty", "", 4, "4"}),
                         [](const testing::TestParamInfo<IndexCase>& test) { return std::string(test.param.name); });

// Same inputs, same UID; same length and kinds of characters; others kept where they stand.
TEST(SetFileUid, IsDerivedFromTheSourceUidAndTheNumberInItsOwnCharacters)
{
    const std::string source = "ZOOM F8    201902132240180180003";
    const std::string uid = SetFileUid(source, 2, {source});
    // The derivation must be repeatable, so a second call with the same inputs is compared with
    // the first.
    EXPECT_EQ(uid, SetFileUid(source, 2, {source}));
    EXPECT_NE(uid, SetFileUid(source, 3, {source}));
    ASSERT_EQ(uid.size(), source.size());
    EXPECT_EQ(uid.substr(4, 1), " ");
    // The run of four blanks after "F8" stands at offsets 7 to 10.
    EXPECT_EQ(uid.substr(7, 4), "    ");
    EXPECT_EQ(uid.find_first_not_of(" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << uid;
    const std::string digits = SetFileUid("1360855291", 1, {});
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
    // The list of taken UIDs is empty here, yet the source's own UID must not come back.
    EXPECT_NE(digits, "1360855291");
}

// A one-digit UID leaves ten choices: each mono file still gets one that the others have not.
TEST(MonoFileUid, EveryChannelOfASetGetsADistinctUid)
{
    // The list starts with the source's UID, so eight channels need eight of the nine digits left.
    // MonoFileUid is not given this list and must avoid the clashes from its two arguments alone.
    std::vector<std::string> seen = {"7"};
    for (int channel = 1; channel <= 8; ++channel) {
        const std::string uid = MonoFileUid("7", channel);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), uid), 0) << "channel " << channel << ": " << uid;
        seen.push_back(uid);
    }
}

struct FitCase {
    const char* name;
    std::string source;
    std::string edited;
    std::string body;
};

class FittedBody : public testing::TestWithParam<FitCase> {};

TEST_P(FittedBody, KeepsTheSourcesSizeOrGrowsToAnEvenOne)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(FittedIxmlBody(c.source, c.edited), c.body);
}

// A source of 14 bytes and an edit of 8 give six pads; a source of 11 rounds up to 12. In the last
// case the edit's own four blanks are not simply kept: 13 rounds up to 14, so six follow the text.
// The strings with NULs state their length, as a plain literal would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FittedBody,
    testing::Values(FitCase{"ShorterPadsWithSpaces", "<a>12345</a>  ", "<a>1</a>", "<a>1</a>      "},
                    FitCase{"ShorterPadsWithNuls", std::string("<a>12</a>\0\0\0", 12), "<a>1</a>",
                            std::string("<a>1</a>\0\0\0\0", 12)},
                    FitCase{"OddSourceRoundsUp", "<a>123</a>\n", "<a>1</a>\n", "<a>1</a>\n   "},
                    FitCase{"LongerGrowsToEven", "<a/>", "<a>123</a>", "<a>123</a>"},
                    FitCase{"LongerOddGetsOnePad", "<a/>", "<a>12</a>", "<a>12</a> "},
                    FitCase{"CarriedPaddingIsRedone", "<a>12</a>    ", "<a>1</a>    ", "<a>1</a>      "}),
    [](const testing::TestParamInfo<FitCase>& test) { return std::string(test.param.name); });

}  // namespace
